// Lines of text rendered once: a still picture draws the same lines every frame.
#include "platform/text_images.h"

namespace platform {
namespace {

// Every image rendered in the process gets a key of its own, never given again: an image's
// address says nothing, since a new one may be handed out where a freed one was.
std::uint64_t last_key = 0;

}  // namespace

TextImage TextImages::render(TTF_Font* font, const char* text, Color color) {
    for (const Entry& entry : entries_) {
        if (entry.font == font && entry.color == color && entry.text == text) {
            return entry.rendered;
        }
    }
    SDL_Surface* image = TTF_RenderUTF8_Blended(font, text, SDL_Color{color.r, color.g, color.b, 255});
    if (!image) {
        return {nullptr, 0};
    }
    entries_.push_back({font, text, color, {image, ++last_key}});
    return entries_.back().rendered;
}

void TextImages::forget() {
    for (const Entry& entry : entries_) {
        SDL_FreeSurface(entry.rendered.image);
    }
    entries_.clear();
}

}  // namespace platform
