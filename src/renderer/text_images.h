// Lines of text rendered once: a still picture draws the same lines every frame.
#pragma once

#include "renderer/color.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace renderer {

// The lines rendered so far, blended (anti-aliased, on a transparent background), each kept until
// forget(): the owner forgets them whenever it sets the font to another size, and at the shut-down.
// Whatever is left at exit is freed then: surfaces are memory alone, and freeing them asks no
// display for anything.
class TextImages {
public:
    TextImages() = default;
    TextImages(const TextImages&) = delete;
    TextImages& operator=(const TextImages&) = delete;
    ~TextImages() { forget(); }
    // The line as the font renders it now in that colour; null when it cannot be rendered.
    SDL_Surface* render(TTF_Font* font, const char* text, Color color);

    void forget();

private:
    struct Entry {
        TTF_Font* font;
        std::string text;
        Color color;
        SDL_Surface* rendered;
    };
    std::vector<Entry> entries_;
};

}  // namespace renderer
