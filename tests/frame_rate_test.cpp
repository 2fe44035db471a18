// The frames a second in a corner: counted, placed and sized, and drawn over the frames at their
// present without a pixel of the frames' own record changed.
#include "platform/frame_rate.h"
#include "celestial_bodies_animation.h"
#include "scene.h"
#include "test_surface.h"

#include "builders.h"
#include "platform/presenter.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using celestial_bodies_animation::CelestialBody;

constexpr std::uint64_t MS = 1'000'000;
// A sixtieth of a second, rounded up: sixty of them make a whole second.
constexpr std::uint64_t SIXTIETH = 16'666'667;

TEST(FrameRate, IsTheFramesOfTheLastWholeSecondOverItsLengthAndNoneBeforeOne) {
    const struct {
        const char* what;
        std::uint64_t period;  // between frames, in nanoseconds
        int frames;            // counted after the first
        std::optional<double> rate;
    } cases[] = {
        {"60 a second, for a second", SIXTIETH, 60, 60.0},
        {"60 a second, short of a second", SIXTIETH, 59, std::nullopt},
        {"one every 400 ms", 400 * MS, 3, 3 / 1.2},
        {"one every 2 s", 2000 * MS, 1, 0.5},
        {"none after the first", 16 * MS, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        platform::FrameRateMeter meter;
        std::uint64_t now = 5000 * MS;
        meter.count(now);
        for (int i = 0; i < c.frames; ++i) {
            now += c.period;
            meter.count(now);
        }
        ASSERT_EQ(meter.rate().has_value(), c.rate.has_value()) << c.what;
        if (c.rate) {
            EXPECT_NEAR(*meter.rate(), *c.rate, 1e-5) << c.what;
        }
    }
}

TEST(FrameRate, ReadsAsXscreensaversHacksWriteIt) {
    EXPECT_EQ(platform::frame_rate_text(59.96), "FPS: 60.0");
    EXPECT_EQ(platform::frame_rate_text(7.04), "FPS: 7.0");
}

TEST(FrameRate, SitsInTheBottomLeftCornerAtASizeForTheWindowCutToIt) {
    const struct {
        int width, height, text_width, text_height;
        SDL_Rect box;
        int points;
    } cases[] = {
        {1920, 1080, 120, 37, {4, 1033, 126, 43}, 32},
        {160, 120, 60, 10, {4, 100, 66, 16}, 8},
        {50, 120, 60, 10, {4, 100, 46, 16}, 8},
        {160, 10, 60, 10, {4, 0, 66, 6}, 8},
        {3, 10, 60, 10, {}, 8},
        {640, 360, 80, 14, {4, 336, 86, 20}, 12},
    };
    for (const auto& c : cases) {
        const SDL_Rect box = platform::frame_rate_box(c.width, c.height, c.text_width, c.text_height);
        EXPECT_EQ(box, c.box) << c.width << " x " << c.height;
        EXPECT_EQ(platform::frame_rate_points(c.height), c.points) << c.height;
    }
}

// Whether the two surfaces hold the same pixels but inside the box.
bool same_outside(const SDL_Surface* a, const SDL_Surface* b, const SDL_Rect& box) {
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const SDL_Point point{x, y};
            if (!SDL_PointInRect(&point, &box) && pixel_at(a, x, y) != pixel_at(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Bodies drift through the corner under the rate, drawn over each present and taken off after:
// the kept surface still holds a whole redraw's pixels, and the window, shown the frame's changed
// boxes and the rate's, holds them too but in the rate's box, which holds the text.
TEST(FrameRate, DrawnOverEachPresentItLeavesTheFramesOwnPixelsAndChangedBoxesExact) {
    if (TTF_WasInit() == 0) {
        ASSERT_EQ(TTF_Init(), 0) << SDL_GetError();
    }
    const SurfacePtr kept_surface = make_surface(960, 540);
    const SurfacePtr window = make_surface(960, 540);
    const SurfacePtr whole_surface = make_surface(960, 540);
    renderer::Canvas kept(kept_surface.get(), scene::WIDTH, scene::HEIGHT);
    platform::FrameRateCorner corner;
    std::vector<CelestialBody> bodies;
    for (int i = 0; i < 40; ++i) {
        bodies.push_back(body_at(10 + i * 4, 1000 + i, 0.4, 0.3, 1 + i % 5));
        bodies.push_back(body_at(300 - i * 3, 1070 - i, -0.5, -0.2, 1 + i % 5));
    }
    std::uint64_t now = 0;
    int drawn_over = 0;
    for (int frame = 0; frame < 150; ++frame) {
        renderer::Canvas whole(whole_surface.get(), scene::WIDTH, scene::HEIGHT);
        celestial_bodies_animation::update_all(bodies);
        celestial_bodies_animation::draw_all(kept, bodies);
        celestial_bodies_animation::draw_all(whole, bodies);
        renderer::FrameRecord& record = kept.record();
        record.settle();
        corner.draw(kept_surface.get(), now += SIXTIETH);
        const std::vector<SDL_Rect> boxes = [&] {
            if (record.whole_changed()) {
                return std::vector<SDL_Rect>{{0, 0, 960, 540}};
            }
            const std::span<const SDL_Rect> shown =
                corner.with_box(record.changed_boxes(platform::WINDOW_SURFACE_COST));
            return std::vector<SDL_Rect>(shown.begin(), shown.end());
        }();
        for (const SDL_Rect& box : boxes) {
            SDL_Rect place = box;
            SDL_BlitSurface(kept_surface.get(), &box, window.get(), &place);
        }
        corner.take_off(kept_surface.get());
        record.mark_presented();
        ASSERT_TRUE(same_pixels(kept_surface.get(), whole_surface.get())) << "frame " << frame;
        ASSERT_TRUE(same_outside(window.get(), whole_surface.get(), corner.box())) << "frame " << frame;
        if (!SDL_RectEmpty(&corner.box())) {
            ++drawn_over;
            const SDL_Rect& box = corner.box();
            int white = 0;
            for (int y = box.y; y < box.y + box.h; ++y) {
                for (int x = box.x; x < box.x + box.w; ++x) {
                    white += pixel_at(window.get(), x, y) == renderer::Color{255, 255, 255};
                }
            }
            ASSERT_GT(white, 20) << "frame " << frame << ": the text in the window";
        }
    }
    // From the frame a second has been measured at.
    EXPECT_EQ(drawn_over, 150 - 60);
}

}  // namespace
