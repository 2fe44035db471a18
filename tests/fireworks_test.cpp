// Fireworks: their random make-up, the spawn test, moving before drawing, and the cull.
#include "fireworks_animation.h"
#include "test_surface.h"

#include "builders.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using fireworks_animation::Firework;
using fireworks_animation::SCREEN_HEIGHT;
using fireworks_animation::SCREEN_WIDTH;

// Any tick count that is not a multiple of ten: no spawn.
constexpr std::uint64_t NO_SPAWN = 7;

TEST(Firework, IsBuiltOnTheBottomEdgeWithinItsRanges) {
    std::set<int> xs, radii, velocities;
    int yellow = 0, orange = 0, red = 0;
    for (int i = 0; i < 40000; ++i) {
        const Firework firework;
        ASSERT_TRUE(firework.x >= 0 && firework.x <= SCREEN_WIDTH) << firework.x;
        ASSERT_EQ(firework.y, SCREEN_HEIGHT);
        ASSERT_TRUE(firework.radius >= 3 && firework.radius <= 6) << firework.radius;
        ASSERT_TRUE(firework.velocity >= 5 && firework.velocity <= 15) << firework.velocity;
        yellow += firework.color == fireworks_animation::YELLOW;
        orange += firework.color == fireworks_animation::ORANGE;
        red += firework.color == fireworks_animation::RED;
        xs.insert(firework.x);
        radii.insert(firework.radius);
        velocities.insert(firework.velocity);
    }
    EXPECT_EQ(yellow + orange + red, 40000);
    for (int count : {yellow, orange, red}) {
        EXPECT_NEAR(count, 40000 / 3, 600);
    }
    EXPECT_EQ(*xs.begin(), 0);
    EXPECT_EQ(*xs.rbegin(), SCREEN_WIDTH);
    EXPECT_EQ(radii, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(velocities.size(), 11u);
    EXPECT_EQ(*velocities.begin(), 5);
}

TEST(FireworksFrame, SpawnsOneFireworkOnlyWhenTheTicksAreAMultipleOfTen) {
    const SurfacePtr surface = make_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
    renderer::Canvas canvas(surface.get());
    std::vector<Firework> list;
    fireworks_animation::frame(canvas, list, 0);
    ASSERT_EQ(list.size(), 1u);
    const std::uint64_t ticks[] = {1, 9, 11, 15, 19, 101, 1234567};
    for (std::uint64_t tick : ticks) {
        fireworks_animation::frame(canvas, list, tick);
    }
    EXPECT_EQ(list.size(), 1u);
    const Firework first = list[0];
    fireworks_animation::frame(canvas, list, 1230);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].x, first.x) << "the new firework goes to the end";
    // Born this frame, it has already moved once and been drawn there.
    const Firework& born = list[1];
    EXPECT_EQ(born.y, SCREEN_HEIGHT - born.velocity);
    EXPECT_EQ(pixel_at(surface.get(), std::min(born.x, SCREEN_WIDTH - 1), born.y), born.color);
}

TEST(FireworksFrame, ClearsToBlackAndDrawsNewerFireworksOverOlderOnes) {
    const SurfacePtr surface = make_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
    renderer::Canvas canvas(surface.get());
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 9, 9, 9));
    std::vector<Firework> list{firework_at(100, 10, 6, fireworks_animation::RED),
                               firework_at(104, 10, 6, fireworks_animation::YELLOW)};
    fireworks_animation::frame(canvas, list, NO_SPAWN);
    EXPECT_EQ(pixel_at(surface.get(), 102, 1070), fireworks_animation::YELLOW);
    EXPECT_EQ(pixel_at(surface.get(), 95, 1070), fireworks_animation::RED);
    EXPECT_EQ(ink_bounds(surface.get(), {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}), (SDL_Rect{94, 1064, 17, 13}));
}

TEST(FireworksFrame, DrawsEachFireworkUntilItsLastMoveTakesItToTheTop) {
    struct Case {
        int velocity;
        int frames_drawn;
        SDL_Rect last_disc;
    };
    // At x = 1920 only the disc's left half shows; at y = -5 only its bottom two rows.
    const Case cases[] = {{15, 72, {SCREEN_WIDTH - 6, 0, 6, 7}},
                          {7, 155, {SCREEN_WIDTH - 4, 0, 4, 2}},
                          {5, 216, {SCREEN_WIDTH - 6, 0, 6, 7}}};
    for (const Case& c : cases) {
        const SurfacePtr surface = make_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
        renderer::Canvas canvas(surface.get());
        std::vector<Firework> list{firework_at(SCREEN_WIDTH, c.velocity, 6, fireworks_animation::ORANGE)};
        int frames = 0;
        while (!list.empty() && frames < 1000) {
            fireworks_animation::frame(canvas, list, NO_SPAWN);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames_drawn) << "speed " << c.velocity;
        // The frame that took it to the top still drew it there.
        EXPECT_EQ(ink_bounds(surface.get(), {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}), c.last_disc)
            << "speed " << c.velocity;
    }
}

TEST(FireworksFrame, KeepsTheListBoundedOverAMillionFrames) {
    const SurfacePtr surface = make_surface(16, 16);
    renderer::Canvas canvas(surface.get());
    std::vector<Firework> list;
    std::size_t largest = 0;
    std::uint64_t ticks = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        // A frame takes 16 to 18 ms, so the ticks seen step through every remainder.
        ticks += 16 + static_cast<std::uint64_t>(i % 3);
        fireworks_animation::frame(canvas, list, ticks);
        largest = std::max(largest, list.size());
        for (const Firework& firework : list) {
            ASSERT_GT(firework.y, 0);
        }
    }
    // At most one birth a frame and at most 216 frames of flight.
    EXPECT_LE(largest, 216u);
    EXPECT_GT(largest, 0u);
}

}  // namespace
