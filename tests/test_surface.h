// Surfaces of a test's own, and reading their pixels back.
#pragma once

#include "renderer/color.h"
#include "surface_ptr.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>

// Makes surfaces that free themselves and reads them back by the pixel, by whole rows or as the
// box around what was drawn. Black counts as the empty background. The operators on rectangles and
// colours let gtest compare and print them. A surface that could not be made is still returned, as
// null: the expectation records the failure without ending the test.
inline SurfacePtr make_surface(int width, int height, Uint32 format = SDL_PIXELFORMAT_RGB888) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format));
    EXPECT_NE(surface, nullptr) << "SDL_CreateRGBSurfaceWithFormat: " << SDL_GetError();
    return surface;
}

inline renderer::Color pixel_at(const SDL_Surface* surface, int x, int y) {
    const int bytes = surface->format->BytesPerPixel;
    // Rows are a pitch apart, which may be more than the width in bytes; x and y must lie inside
    // the surface.
    const auto* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    Uint32 pixel = 0;
    std::memcpy(&pixel, at, static_cast<std::size_t>(bytes));
    renderer::Color color{};
    SDL_GetRGB(pixel, surface->format, &color.r, &color.g, &color.b);
    return color;
}

// Whether two surfaces of one size and format hold the very same pixels.
inline bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        // Row by row, since the padding up to the pitch may differ between equal pictures.
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * a->format->BytesPerPixel) != 0) {
            return false;
        }
    }
    return true;
}

inline bool is_black(renderer::Color color) { return color == renderer::Color{0, 0, 0}; }

// The smallest rectangle holding every pixel that is not black; w = 0 when there is none.
inline SDL_Rect ink_bounds(const SDL_Surface* surface, SDL_Rect area) {
    // The edges start crossed and stay so when nothing is drawn. In a 10 by 10 area at 0, 0, left
    // is 10 and right is -1; a lone pixel at x = 3 makes both 3, so the width is 1.
    int left = area.x + area.w, right = area.x - 1, top = area.y + area.h, bottom = area.y - 1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (!is_black(pixel_at(surface, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return {0, 0, 0, 0};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

inline bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

inline std::ostream& operator<<(std::ostream& out, const SDL_Rect& rect) {
    return out << '{' << rect.x << ", " << rect.y << ", " << rect.w << ", " << rect.h << '}';
}

namespace renderer {
// In Color's own namespace, where gtest finds it by argument-dependent lookup; as bytes the
// channels would print as characters.
inline std::ostream& operator<<(std::ostream& out, Color color) {
    return out << '(' << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ')';
}
}  // namespace renderer
