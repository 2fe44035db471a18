// The desktop's scale from its X resources and GDK_SCALE, as the platform applies it.
#include "platform/desktop_scale.h"
#include "platform/x11/resource_scale.h"

#include <gtest/gtest.h>

namespace {

// Runs resource text and a GDK_SCALE value through the parser and then the platform's limits, and
// checks only the scale that comes out of both. Text that cannot be read as a number counts as
// absent: a bad GDK_SCALE leaves the dpi to decide, and a bad dpi leaves 1.
TEST(DesktopScale, IsXftDpiOver96OverriddenByAWholeGdkScaleAndClampedToOneToFour) {
    // A dpi of 144 gives 144 / 96 = 1.5; 72 gives 0.75, raised to 1, and 960 gives 10, cut to 4.
    // For GDK_SCALE "2.0" and " 3 " count as whole, while "2.", "0x2" and "1e10" are passed over.
    const struct {
        const char* resources;
        const char* gdk_scale;
        double scale;
    } cases[] = {
        {nullptr, nullptr, 1},
        {"", nullptr, 1},
        {"Xft.dpi:\t192\n", nullptr, 2},
        {"Xcursor.size: 48\nXft.dpi:  144\nXft.antialias: 1\n", nullptr, 1.5},
        {"Xft.dpi: 120", nullptr, 1.25},
        {"Xft.dpi: 144.0\r\n", nullptr, 1.5},
        {"Xft.dpi: lots\n", nullptr, 1},
        {"Xft.dpi: 192 px\n", nullptr, 1},
        {"Xft.dpi:\n", nullptr, 1},
        {"Xft.dpis: 192\n", nullptr, 1},
        {"Xft.dpi: 72\n", nullptr, 1},
        {"Xft.dpi: 960\n", nullptr, 4},
        {"Xft.dpi: -192\n", nullptr, 1},
        {nullptr, "2", 2},
        {"Xft.dpi: 192\n", "1", 1},
        {"Xft.dpi: 144\n", "2.5", 1.5},
        {"Xft.dpi: 192\n", "two", 2},
        {nullptr, "0", 1},
        {nullptr, "8", 4},
        {"Xft.dpi: inf\n", nullptr, 4},
        {"Xft.dpi: nan\n", nullptr, 1},
        {"Xft.dpi: 1e400\n", nullptr, 4},
        {"Xft.dpi: 144\n", "inf", 1.5},
        {"Xft.dpi: 144\n", "nan", 1.5},
        {"Xft.dpi: 144\n", "1e10", 1.5},
        {"Xft.dpi: 144\n", "0x2", 1.5},
        {"Xft.dpi: 144\n", "-2", 1.5},
        {"Xft.dpi: 144\n", "2.", 1.5},
        {"Xft.dpi: 144\n", ".0", 1.5},
        {"Xft.dpi: 144\n", "2.0", 2},
        {nullptr, " 3 ", 3},
        {nullptr, "200000000000000000000000000000000", 4},
    };
    for (const auto& c : cases) {
        // Null stands for a setting that is not there; the message swaps it for a word, as a null
        // char pointer must not be streamed.
        EXPECT_DOUBLE_EQ(platform::applied_scale(platform::x11::resource_scale(c.resources, c.gdk_scale)), c.scale)
            << "resources \"" << (c.resources ? c.resources : "(none)") << "\", GDK_SCALE "
            << (c.gdk_scale ? c.gdk_scale : "(none)");
    }
}

}  // namespace
