// A frame's boxes joined by a present's cost: every pixel still shown, never a dearer present, and
// boxes near each other joined where their union's added pixels cost less than the request saved.
#include "renderer/box_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using renderer::BoxGroups;
using renderer::PresentCost;

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;

// A request costs as much as 1000 pixels, a row nothing.
constexpr PresentCost THOUSAND_PIXELS{1000, 0, 1, 1, true};
// And a row as much as 100 pixels.
constexpr PresentCost COSTLY_ROWS{1000, 100, 1, 1, true};
// Of the presents' own sizes: one whose boxes go alone, as SDL's window surface's, and one whose
// boxes join, as the native Wayland buffers'.
constexpr PresentCost BOXES_ALONE{1100, 90, 2, 0.8, false};
constexpr PresentCost BOXES_JOINED{1000, 65, 4, 0.8, true};

bool inside(const SDL_Rect& box, int x, int y) {
    return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
}

TEST(BoxGroups, JoinsTwoBoxesOnlyWhereTheirUnionAddsFewerPixelsThanARequestCosts) {
    const struct {
        const char* what;
        SDL_Rect a, b;
        std::size_t groups;
        PresentCost cost = THOUSAND_PIXELS;
    } cases[] = {
        {"overlapping", {100, 100, 10, 10}, {105, 105, 10, 10}, 1},
        {"side by side", {100, 100, 10, 10}, {110, 100, 10, 10}, 1},
        // The union of 10 × 10 boxes 30 apart in a row adds 300 pixels, 100 apart 1000.
        {"a row, 30 apart", {100, 100, 10, 10}, {140, 100, 10, 10}, 1},
        {"a row, 100 apart", {100, 100, 10, 10}, {210, 100, 10, 10}, 2},
        // 30 apart, one row lower: a 50 × 11 union, 350 added.
        {"a row below, 30 apart", {100, 100, 10, 10}, {140, 101, 10, 10}, 1},
        // Diagonally 20 apart: a 40 × 40 union for 200 pixels, 1400 added.
        {"diagonal, 20 apart", {100, 100, 10, 10}, {130, 130, 10, 10}, 2},
        {"far apart", {0, 0, 10, 10}, {1900, 1060, 10, 10}, 2},
        {"one inside the other", {100, 100, 40, 40}, {110, 110, 5, 5}, 1},
        // Rows that cost: a row of boxes 120 apart adds 1100 pixels but saves 10 rows...
        {"costly rows, a row, 120 apart", {100, 100, 10, 10}, {230, 100, 10, 10}, 1, COSTLY_ROWS},
        // ... a column with a gap of 5 adds 5 rows and 50 pixels, one of 10 adds 10 rows.
        {"costly rows, a column, 5 apart", {100, 100, 10, 10}, {100, 115, 10, 10}, 1, COSTLY_ROWS},
        {"costly rows, a column, 10 apart", {100, 100, 10, 10}, {100, 120, 10, 10}, 2, COSTLY_ROWS},
    };
    for (const auto& c : cases) {
        BoxGroups groups;
        const std::vector<SDL_Rect> boxes{c.a, c.b};
        const auto joined = groups.join(boxes, c.cost, WIDTH, HEIGHT);
        EXPECT_EQ(joined.size(), c.groups) << c.what;
        if (joined.size() == 1) {
            SDL_Rect both{};
            SDL_UnionRect(&c.a, &c.b, &both);
            EXPECT_TRUE(SDL_RectEquals(&joined[0], &both)) << c.what;
        }
    }
}

TEST(BoxGroups, JoinsNoneWhereARequestCostsNothingOrThePathJoinsNoneAndAllWhereRowsAndPixelsCostNothing) {
    const std::vector<SDL_Rect> boxes{{0, 0, 10, 10}, {30, 0, 10, 10}, {500, 500, 3, 3}, {1910, 1070, 10, 10}};
    BoxGroups groups;
    EXPECT_EQ(groups.join(boxes, {0, 1, 1, 1, true}, WIDTH, HEIGHT).size(), boxes.size());
    const auto all = groups.join(boxes, {1, 0, 0, 0, true}, WIDTH, HEIGHT);
    ASSERT_EQ(all.size(), 1u);
    const SDL_Rect whole{0, 0, WIDTH, HEIGHT};
    EXPECT_TRUE(SDL_RectEquals(&all[0], &whole));
    // A path where joining does not pay, as SDL's framebuffer, shows the boxes as they are.
    const auto alone = groups.join(boxes, {1, 0, 0, 0, false}, WIDTH, HEIGHT);
    ASSERT_EQ(alone.size(), boxes.size());
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), boxes.begin(),
                           [](const SDL_Rect& a, const SDL_Rect& b) { return SDL_RectEquals(&a, &b); }));
}

// The present shows the whole frame where its boxes would cost more: not the bodies' 440 small
// boxes, but 2048 boxes of 13 × 13, or one box as large as the window, on every present path.
TEST(BoxGroups, TheWholeFrameCostsLessOnlyPastManyBoxesOrABoxAsLargeAsTheWindow) {
    const auto boxes_of = [](int count, int side) {
        std::vector<SDL_Rect> boxes;
        for (int i = 0; i < count; ++i) {
            boxes.push_back({(i * 37) % (WIDTH - side), (i * 53) % (HEIGHT - side), side, side});
        }
        return boxes;
    };
    const struct {
        const char* what;
        std::vector<SDL_Rect> boxes;
        bool whole;
    } cases[] = {{"440 boxes of 8 x 8", boxes_of(440, 8), false},
                 {"50 boxes of 13 x 13", boxes_of(50, 13), false},
                 {"2048 boxes of 13 x 13", boxes_of(2048, 13), true},
                 {"the window in one box", {{0, 0, WIDTH, HEIGHT}}, true}};
    for (const PresentCost& cost : {BOXES_ALONE, BOXES_JOINED}) {
        for (const auto& c : cases) {
            EXPECT_EQ(cost.of(c.boxes) >= cost.of_whole(WIDTH, HEIGHT), c.whole) << c.what;
        }
    }
}

// Frames of many small boxes, as the bodies' and the fireworks', at several costs: every pixel of
// a box lies in a group, every group lies in the surface and holds a box, and the joined boxes'
// modelled cost is never above the boxes' own.
TEST(BoxGroups, EveryPixelOfTheBoxesIsInAGroupAndThePresentNeverCostsMore) {
    const PresentCost costs[] = {{0, 1, 1, 1, true}, THOUSAND_PIXELS,        COSTLY_ROWS,
                                 BOXES_JOINED,       {20000, 0, 1, 1, true}, {1, 0, 0, 0, true}};
    const int counts[] = {1, 50, 440, 2000};
    BoxGroups groups;
    // Other boxes on every run; the renderer's tests build without the platform's generator.
    std::mt19937 engine{std::random_device{}()};
    const auto random_int = [&engine](int low, int high) { return std::uniform_int_distribution(low, high)(engine); };
    std::vector<unsigned char> covered(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (const PresentCost& cost : costs) {
        for (const int count : counts) {
            std::vector<SDL_Rect> boxes;
            for (int i = 0; i < count; ++i) {
                const int w = random_int(1, 24);
                const int h = random_int(1, 24);
                boxes.push_back({random_int(0, WIDTH - w), random_int(0, HEIGHT - h), w, h});
            }
            const auto joined = groups.join(boxes, cost, WIDTH, HEIGHT);
            EXPECT_LE(cost.of(joined), cost.of(boxes)) << count << " boxes, " << cost.request_ns;
            std::fill(covered.begin(), covered.end(), 0);
            const SDL_Rect surface{0, 0, WIDTH, HEIGHT};
            for (const SDL_Rect& group : joined) {
                SDL_Rect within{};
                ASSERT_TRUE(SDL_IntersectRect(&group, &surface, &within) && SDL_RectEquals(&within, &group));
                for (int y = group.y; y < group.y + group.h; ++y) {
                    std::fill_n(covered.begin() + static_cast<long>(y) * WIDTH + group.x, group.w, 1);
                }
            }
            for (const SDL_Rect& box : boxes) {
                for (int y = box.y; y < box.y + box.h; ++y) {
                    for (int x = box.x; x < box.x + box.w; ++x) {
                        ASSERT_TRUE(covered[static_cast<std::size_t>(y) * WIDTH + x])
                            << "(" << x << ", " << y << ") of a box is in no group";
                    }
                }
            }
            for (const SDL_Rect& group : joined) {
                bool holds_a_box = false;
                for (const SDL_Rect& box : boxes) {
                    holds_a_box = holds_a_box || inside(group, box.x, box.y);
                }
                EXPECT_TRUE(holds_a_box);
            }
        }
    }
}

}  // namespace
