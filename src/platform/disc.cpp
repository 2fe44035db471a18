// A filled disc drawn straight into a surface's rows.
#include "platform/disc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

void fill_span(SDL_Surface* surface, int y, int left, int right, Uint32 pixel) {
    // The pitch counts bytes, so the row is found on a byte pointer before any cast to the pixel's
    // type.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    const int bytes = surface->format->BytesPerPixel;
    // Both ends are included, and fill_disc has already clipped them and y.
    const int count = right - left + 1;
    if (bytes == 4) {
        std::fill_n(reinterpret_cast<std::uint32_t*>(row) + left, count, pixel);
    } else if (bytes == 2) {
        std::fill_n(reinterpret_cast<std::uint16_t*>(row) + left, count, static_cast<std::uint16_t>(pixel));
    } else {
        std::uint8_t* at = row + static_cast<std::ptrdiff_t>(left) * bytes;
        for (int i = 0; i < count; ++i, at += bytes) {
            std::memcpy(at, &pixel, static_cast<std::size_t>(bytes));
        }
    }
}

}  // namespace

void fill_disc(SDL_Surface* surface, int cx, int cy, int radius, Color color) {
    if (radius < 0) {
        return;
    }
    const SDL_Rect& clip = surface->clip_rect;
    const int clip_right = clip.x + clip.w - 1;
    const int clip_bottom = clip.y + clip.h - 1;
    if (cx + radius < clip.x || cx - radius > clip_right || cy + radius < clip.y || cy - radius > clip_bottom) {
        return;
    }
    const Uint32 pixel = SDL_MapRGB(surface->format, color.r, color.g, color.b);
    // Where SDL asks for a lock, the pixels may be touched only while it is held, so no return may
    // be added between here and the unlock.
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) {
        return;
    }
    // dx² + dy² < (r + 1/2)² holds for whole numbers exactly when dx² + dy² <= r² + r.
    const int limit = radius * radius + radius;
    // The half width only shrinks as dy grows, so no square root is needed. For radius 2 the limit
    // is 6: dy 0 and 1 keep 2 (4 + 1 = 5), dy 2 drops to 1 (4 + 4 = 8 is too much), giving rows of
    // 3, 5, 5, 5 and 3 pixels.
    int half_width = radius;
    for (int dy = 0; dy <= radius; ++dy) {
        while (half_width * half_width + dy * dy > limit) {
            --half_width;
        }
        const int left = std::max(cx - half_width, clip.x);
        const int right = std::min(cx + half_width, clip_right);
        // The row lies wholly left or right of the clip rectangle, and its count would be zero or
        // negative.
        if (left > right) {
            continue;
        }
        if (cy - dy >= clip.y && cy - dy <= clip_bottom) {
            fill_span(surface, cy - dy, left, right, pixel);
        }
        // At dy 0 both halves are the same row, which is already filled.
        if (dy != 0 && cy + dy >= clip.y && cy + dy <= clip_bottom) {
            fill_span(surface, cy + dy, left, right, pixel);
        }
    }
    if (locked) {
        SDL_UnlockSurface(surface);
    }
}

}  // namespace platform
