// Celestial bodies: their random make-up, their drift and put-back, and their drawing.
#include "celestial_bodies_animation.h"
#include "test_surface.h"

#include "builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using celestial_bodies_animation::CelestialBody;
using celestial_bodies_animation::SCREEN_HEIGHT;
using celestial_bodies_animation::SCREEN_WIDTH;

// Checks the bodies at three levels: one body as built, one body moved by update(), and whole
// vectors through update_all() and draw_all(). Bodies are built at random, so the tests either
// sample many of them or use body_at() to fix place and drift and compare the rest with a copy
// taken beforehand. A whole-number coordinate is the sign of a body newly placed, as drifting
// normally leaves a fraction.
bool is_whole(double value) { return value == std::floor(value); }

// The range checks hold for any sample, but reaching both ends relies on the number of bodies
// built: with about two thousand possible places across, 40000 evenly spread draws miss a given
// edge with a chance of roughly one in a billion.
TEST(CelestialBody, IsBuiltWithinItsRangesWithBothEndsReached) {
    std::set<double> xs, ys;
    std::set<int> sizes, grays;
    // Both start outside the permitted -0.5 to 0.5, on the wrong side, so the first velocity
    // replaces them.
    double lowest_velocity = 1, highest_velocity = -1;
    for (int i = 0; i < 40000; ++i) {
        const CelestialBody body;
        ASSERT_TRUE(is_whole(body.x) && body.x >= 0 && body.x <= SCREEN_WIDTH) << body.x;
        ASSERT_TRUE(is_whole(body.y) && body.y >= 0 && body.y <= SCREEN_HEIGHT) << body.y;
        ASSERT_TRUE(body.size >= 1 && body.size <= 5) << body.size;
        ASSERT_TRUE(body.color.r == body.color.g && body.color.g == body.color.b) << body.color;
        ASSERT_TRUE(body.color.r >= 100) << body.color;
        for (double velocity : {body.velocity_x, body.velocity_y}) {
            ASSERT_TRUE(velocity >= -0.5 && velocity <= 0.5) << velocity;
            lowest_velocity = std::min(lowest_velocity, velocity);
            highest_velocity = std::max(highest_velocity, velocity);
        }
        xs.insert(body.x);
        ys.insert(body.y);
        sizes.insert(body.size);
        grays.insert(body.color.r);
    }
    EXPECT_EQ(*xs.begin(), 0);
    EXPECT_EQ(*xs.rbegin(), SCREEN_WIDTH);
    EXPECT_EQ(*ys.begin(), 0);
    EXPECT_EQ(*ys.rbegin(), SCREEN_HEIGHT);
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3, 4, 5}));
    // Grays from 100 to 255, both included, are 156 values, so this fails if even one shade never
    // turns up.
    EXPECT_EQ(grays.size(), 156u);
    // Velocities are fractions, so the ends are only approached to within 0.01 rather than met
    // exactly.
    EXPECT_LT(lowest_velocity, -0.49);
    EXPECT_GT(highest_velocity, 0.49);
}

// Only a body strictly past an edge may be put back. The steps are binary fractions, so a sum such
// as 0.5 - 0.5 lands exactly on 0 with no rounding to push it over.
TEST(CelestialBody, DriftsByItsVelocityAndStaysWhenExactlyOnAnEdge) {
    struct Case {
        double x, y, velocity_x, velocity_y;
    };
    const Case cases[] = {
        {100, 200, 0.25, -0.5},           {0.5, 5, -0.5, 0}, {SCREEN_WIDTH - 0.5, 5, 0.5, 0},     {5, 0.25, 0, -0.25},
        {5, SCREEN_HEIGHT - 0.5, 0, 0.5}, {0, 0, 0, 0},      {SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0},
    };
    for (const Case& c : cases) {
        CelestialBody body = body_at(c.x, c.y, c.velocity_x, c.velocity_y);
        // body_at() leaves the size and the shade random here, so they can only be checked against
        // a copy.
        const CelestialBody before = body;
        body.update();
        EXPECT_DOUBLE_EQ(body.x, c.x + c.velocity_x);
        EXPECT_DOUBLE_EQ(body.y, c.y + c.velocity_y);
        EXPECT_EQ(body.size, before.size);
        EXPECT_EQ(body.color, before.color);
    }
}

TEST(CelestialBody, IsPutBackWhenPastAnEdgeAndKeepsItsDrift) {
    struct Case {
        double x, y, velocity_x, velocity_y;
    };
    // Each case crosses in a single update, as 0.1 - 0.2 gives -0.1; the last one leaves by two
    // edges at once, by a thousandth of a pixel.
    const Case cases[] = {{0.1, 500, -0.2, 0.1},
                          {SCREEN_WIDTH - 0.1, 500, 0.2, 0.1},
                          {800, 0.1, 0.1, -0.2},
                          {800, SCREEN_HEIGHT - 0.1, 0.1, 0.2},
                          {0, 0, -0.001, -0.001}};
    for (const Case& c : cases) {
        CelestialBody body = body_at(c.x, c.y, c.velocity_x, c.velocity_y);
        const CelestialBody before = body;
        body.update();
        EXPECT_TRUE(is_whole(body.x) && body.x >= 0 && body.x <= SCREEN_WIDTH) << body.x;
        // In the first case y alone would drift from 500 to 500.1, so a whole y shows that both
        // coordinates are chosen anew, even when just one went past its edge.
        EXPECT_TRUE(is_whole(body.y) && body.y >= 0 && body.y <= SCREEN_HEIGHT) << body.y;
        EXPECT_EQ(body.velocity_x, before.velocity_x);
        EXPECT_EQ(body.velocity_y, before.velocity_y);
        EXPECT_EQ(body.size, before.size);
        EXPECT_EQ(body.color, before.color);
    }
    // Put back at a new place, it leaves it in its old direction at its old speed, unless
    // the place is on an edge it drifts out of at once.
    CelestialBody body = body_at(-1, 500, 0.3, -0.2);
    // Setting x to -1 again makes each pass leave by the left edge, since -1 + 0.3 is still
    // negative. The loop ends on a place at least one pixel inside, from where a step of 0.3 and
    // -0.2 cannot cross an edge.
    do {
        body.x = -1;
        body.update();
    } while (body.x == 0 || body.x == SCREEN_WIDTH || body.y == 0 || body.y == SCREEN_HEIGHT);
    const double placed_x = body.x, placed_y = body.y;
    body.update();
    EXPECT_DOUBLE_EQ(body.x, placed_x + 0.3);
    EXPECT_DOUBLE_EQ(body.y, placed_y - 0.2);
}

// Truncation puts the first two bodies at (10, 20) and (12, 20), where rounding would move the
// first to (11, 21). Discs of size 2 are 5 pixels across, so they cover columns 8 to 12 and 10 to
// 14: together 7 wide and 5 high from (8, 18).
TEST(CelestialBodies, AreDrawnTruncatedOnBlackWithLaterBodiesOnTop) {
    const SurfacePtr surface = make_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
    // The surface starts dark gray, so the black found at the end must come from draw_all()
    // itself.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 9, 9, 9));
    std::vector<CelestialBody> bodies{body_at(10.9, 20.7, 0, 0), body_at(12.2, 20.1, 0, 0),
                                      body_at(SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0)};
    for (CelestialBody& body : bodies) {
        body.size = 2;
    }
    bodies[0].color = {100, 100, 100};
    bodies[1].color = {200, 200, 200};
    bodies[2].color = {255, 255, 255};
    renderer::Canvas canvas(surface.get());
    celestial_bodies_animation::draw_all(canvas, bodies);

    EXPECT_EQ(ink_bounds(surface.get(), {0, 0, 40, 40}), (SDL_Rect{8, 18, 7, 5}));
    // Column 8 belongs to the first disc alone, while column 11 lies in both and must show the
    // later body's shade.
    EXPECT_EQ(pixel_at(surface.get(), 8, 20), (renderer::Color{100, 100, 100}));
    EXPECT_EQ(pixel_at(surface.get(), 11, 20), (renderer::Color{200, 200, 200}));
    // Centred one pixel past the corner, only the disc's inner quarter shows.
    EXPECT_EQ(ink_bounds(surface.get(), {SCREEN_WIDTH - 10, SCREEN_HEIGHT - 10, 10, 10}),
              (SDL_Rect{SCREEN_WIDTH - 2, SCREEN_HEIGHT - 2, 2, 2}));
    EXPECT_TRUE(is_black(pixel_at(surface.get(), 500, 500)));
}

TEST(CelestialBodies, AThousandKeepTheirNumberAndDriftSlowly) {
    std::vector<CelestialBody> bodies(celestial_bodies_animation::BODY_COUNT);
    // The copy pairs bodies by index, so the velocity check below also fails if update_all()
    // reorders them.
    const std::vector<CelestialBody> start = bodies;
    for (int frame = 0; frame < 600; ++frame) {
        celestial_bodies_animation::update_all(bodies);
    }
    ASSERT_EQ(bodies.size(), 1000u);
    int still_near = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(bodies[i].velocity_x, start[i].velocity_x);
        // The tolerance absorbs the rounding of 600 additions. A body that was put back on the way
        // has lost its straight path and normally fails this, which is why the bodies that pass
        // are counted instead of requiring it of all.
        if (std::abs(bodies[i].x - start[i].x - 600 * start[i].velocity_x) < 1e-6) {
            ++still_near;
        }
    }
    // 600 frames drift at most 300 px: most bodies stay in the window and move exactly.
    EXPECT_GT(still_near, 500);
}

}  // namespace
