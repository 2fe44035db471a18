// The filled disc: its pixels, its clipping at every edge, and every pixel size.
#include "renderer/disc.h"
#include "test_surface.h"

#include <gtest/gtest.h>

namespace {

constexpr renderer::Color GREEN{0, 200, 0};

bool inside_disc(int dx, int dy, int radius) { return dx * dx + dy * dy <= radius * radius + radius; }

// Every pixel of the surface is the disc's colour exactly when it is inside both the disc
// and the clip rectangle; the rest stays black.
void expect_disc(const SDL_Surface* surface, int cx, int cy, int radius, SDL_Rect clip) {
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const bool in_clip = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            const bool expected = in_clip && inside_disc(x - cx, y - cy, radius);
            ASSERT_EQ(pixel_at(surface, x, y), expected ? GREEN : (renderer::Color{0, 0, 0}))
                << "pixel (" << x << ", " << y << ") of a disc of radius " << radius << " at (" << cx << ", " << cy
                << ")";
        }
    }
}

TEST(Disc, IsRoundAndTwoRadiiPlusOneAcross) {
    for (int radius = 0; radius <= 12; ++radius) {
        const SurfacePtr surface = make_surface(40, 40);
        renderer::fill_disc(surface.get(), 20, 20, radius, GREEN);
        expect_disc(surface.get(), 20, 20, radius, {0, 0, 40, 40});
        const SDL_Rect bounds = ink_bounds(surface.get(), {0, 0, 40, 40});
        EXPECT_EQ(bounds.w, 2 * radius + 1);
        EXPECT_EQ(bounds.h, 2 * radius + 1);
    }
}

TEST(Disc, IsClippedAtEveryEdgeOfTheSurfaceAndOfItsClipRectangle) {
    struct Case {
        int cx, cy;
    };
    // On each edge, one pixel beyond it, half out at each corner, and wholly outside.
    const Case centres[] = {{0, 15},  {29, 15}, {15, 0},  {15, 29}, {-1, 15}, {30, 15},  {15, -1},
                            {15, 30}, {0, 0},   {29, 29}, {-6, 15}, {36, 15}, {15, -40}, {15, 99}};
    const SDL_Rect clips[] = {{0, 0, 30, 30}, {5, 7, 18, 15}};
    for (const SDL_Rect& clip : clips) {
        for (const Case& c : centres) {
            for (int radius : {1, 5, 6}) {
                const SurfacePtr surface = make_surface(30, 30);
                SDL_SetClipRect(surface.get(), &clip);
                renderer::fill_disc(surface.get(), c.cx, c.cy, radius, GREEN);
                expect_disc(surface.get(), c.cx, c.cy, radius, clip);
            }
        }
    }
}

TEST(Disc, MapsItsColourForEveryPixelSize) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGR24,
                              SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGB565};
    constexpr renderer::Color ORANGE{255, 165, 0};
    for (Uint32 format : formats) {
        const SurfacePtr surface = make_surface(16, 16, format);
        renderer::fill_disc(surface.get(), 8, 8, 3, ORANGE);
        // The colour as near as the format holds it: exact but for RGB565.
        renderer::Color expected{};
        SDL_GetRGB(SDL_MapRGB(surface->format, ORANGE.r, ORANGE.g, ORANGE.b), surface->format, &expected.r, &expected.g,
                   &expected.b);
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 5 && x <= 11;
            EXPECT_EQ(pixel_at(surface.get(), x, 8), inside ? expected : (renderer::Color{0, 0, 0}))
                << SDL_GetPixelFormatName(format) << " at x = " << x;
        }
    }
}

}  // namespace
