// The window that holds the scene: its size and place in the work area, with the frame around it.
#include "platform/window_fit.h"
#include "scene.h"
#include "test_surface.h"

#include <gtest/gtest.h>

namespace {

// Checks the fitted window exactly, place and size, over a table of usable areas. The rectangles
// expected are in desktop coordinates and leave the frame out, so an area's own offset and the
// frame's left and top edges show in x and y.
TEST(FitWindow, GivesTheSceneSizeWhereItFitsWithItsFrameOtherwiseTheLargestOfItsShape) {
    struct Case {
        const char* what;
        SDL_Rect usable;
        platform::DecorationExtents decoration;
        SDL_Rect window;
    };
    // With the panel, the frame's 20 above and 5 below leave 1015 of 1040 rows; 1015 * 16 / 9 cuts
    // to 1804 columns. Of the 1918 between the side edges 114 are spare: half, plus the left
    // edge's 1, gives x = 58.
    const Case cases[] = {
        {"no frame, the scene's size", {0, 0, 1920, 1080}, {}, {0, 0, 1920, 1080}},
        {"a frame on a screen of the scene's size", {0, 0, 1920, 1080}, {1, 1, 20, 5}, {22, 20, 1875, 1055}},
        {"a panel below", {0, 0, 1920, 1040}, {1, 1, 20, 5}, {58, 20, 1804, 1015}},
        {"a laptop, bound by its width", {0, 0, 1366, 768}, {1, 1, 20, 5}, {23, 20, 1320, 743}},
        {"a 4K screen, room to spare", {0, 0, 3840, 2160}, {1, 1, 20, 5}, {960, 547, 1920, 1080}},
        {"a portrait screen", {0, 0, 1080, 1920}, {}, {0, 656, 1080, 607}},
        {"a second display to the right", {1920, 30, 1366, 738}, {}, {1947, 30, 1312, 738}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::fit_window(c.usable, c.decoration, scene::WIDTH, scene::HEIGHT), c.window) << c.what;
    }
}

}  // namespace
