// A start-up that cannot succeed: no usable video driver, no display.
#include "platform/window.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(StartUp, WithoutAUsableVideoDriverEndsWithStatusOneAndSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            platform::start_display("", scene::WIDTH, scene::HEIGHT);
        },
        testing::ExitedWithCode(1), "animacoes: SDL_Init failed: .+");
    // With no display SDL would fall back to drawing offscreen, where no one sees the window.
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            platform::start_display("", scene::WIDTH, scene::HEIGHT);
        },
        testing::ExitedWithCode(1), "animacoes: (no display to open a window on|SDL_Init failed)");
}

}  // namespace
