// Lines of text rendered once: a still picture draws the same lines every frame.
#include "renderer/text_images.h"

namespace renderer {

SDL_Surface* TextImages::render(TTF_Font* font, const char* text, Color color) {
    for (const Entry& entry : entries_) {
        if (entry.font == font && entry.color == color && entry.text == text) {
            return entry.rendered;
        }
    }
    SDL_Surface* image = TTF_RenderUTF8_Blended(font, text, SDL_Color{color.r, color.g, color.b, 255});
    if (image) {
        entries_.push_back({font, text, color, image});
    }
    return image;
}

void TextImages::forget() {
    for (const Entry& entry : entries_) {
        SDL_FreeSurface(entry.rendered);
    }
    entries_.clear();
}

}  // namespace renderer
