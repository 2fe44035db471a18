// One drawing of a frame, a disc or an image in its box: kept to be told from the next frame's,
// and drawn again from the record.
#pragma once

#include <SDL.h>

#include <utility>

namespace renderer {

// An image kept alive by whoever holds it: SDL counts a surface's holders and frees it at the last
// SDL_FreeSurface. Its owner may forget it while a frame's record still holds it, and no other
// image is given its address meanwhile: the address names its pixels.
class HeldImage {
public:
    HeldImage() = default;
    explicit HeldImage(SDL_Surface* image) : image_(image) { hold(); }
    HeldImage(const HeldImage& other) : image_(other.image_) { hold(); }
    HeldImage(HeldImage&& other) noexcept : image_(std::exchange(other.image_, nullptr)) {}
    HeldImage& operator=(HeldImage other) noexcept {
        std::swap(image_, other.image_);
        return *this;
    }
    ~HeldImage() { SDL_FreeSurface(image_); }

    SDL_Surface* get() const { return image_; }

private:
    void hold() {
        if (image_) {
            ++image_->refcount;
        }
    }
    SDL_Surface* image_ = nullptr;
};

// Plain bytes, copied as such: a frame records a thousand. Whoever keeps one keeps its image held.
struct Drawing {
    SDL_Rect box;        // the pixels it changes: the whole box clipped to the scene
    SDL_Rect whole_box;  // unclipped: a disc's is 2 × radius + 1 across
    Uint32 pixel;        // a disc's pixel value
    SDL_Surface* image;  // an image's pixels, blended by their alpha; null for a disc

    // The same drawing in the same place: the same pixels.
    bool repeats(const Drawing& other) const {
        return image == other.image && (image || pixel == other.pixel) && SDL_RectEquals(&whole_box, &other.whole_box);
    }
};

// Draws it into the surface, inside the surface's clip rectangle.
void draw(SDL_Surface* surface, const Drawing& drawing);

// Fills a box of the surface, which it must lie in, with a pixel value.
void fill_box(SDL_Surface* surface, const SDL_Rect& box, Uint32 pixel);

}  // namespace renderer
