// The desktop's scale as the platform applies a door's answer.
#include "platform/desktop_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DesktopScale, IsTheDoorsAnswerClampedToOneToFourAndOneWhereItIsNoNumber) {
    constexpr double INFINITE = std::numeric_limits<double>::infinity();
    const struct {
        double answer;
        double scale;
    } cases[] = {
        {1, 1},
        {1.25, 1.25},
        {2, 2},
        {4, 4},
        {4.5, 4},
        {INFINITE, 4},
        {0.75, 1},
        {0, 1},
        {-2, 1},
        {-INFINITE, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        // A monitor's DPI over Windows' 96: 120 is 125 %, 288 is 300 %.
        {120.0 / 96, 1.25},
        {288.0 / 96, 3},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(platform::applied_scale(c.answer), c.scale) << "the door's answer " << c.answer;
    }
}

}  // namespace
