// The list of doors: which system answers for which of SDL's video drivers, and SDL alone's answers.
#include "platform/doors.h"
#include "sdl_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

class DoorsTest : public SdlTest {};

// A driver that no line names gets SDL alone's door, which answers the same of any window.
TEST_F(DoorsTest, ADriverNoSystemServesGetsSdlAlonesAnswers) {
    SDL_Window* window = SDL_CreateWindow("doors", 0, 0, 64, 36, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    platform::Door& dummy = platform::door_of_driver(SDL_GetCurrentVideoDriver());
    for (const char* driver : std::array<const char*, 4>{"dummy", "offscreen", "", nullptr}) {
        EXPECT_EQ(&platform::door_of_driver(driver), &dummy) << (driver ? driver : "(null)");
    }
    EXPECT_FALSE(dummy.unaccelerated_framebuffer_is_fastest());
    EXPECT_EQ(dummy.window_flags(), 0U);
    EXPECT_FALSE(dummy.draws_in_host_windows());
    EXPECT_EQ(dummy.screensaver_window_variable(), nullptr);
    {
        const std::unique_ptr<platform::DoorWindow> taken = dummy.take_window(window);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->make_presenter(), nullptr);
        EXPECT_EQ(taken->desktop_scale(), 1);
        EXPECT_FALSE(taken->own_frame());
        EXPECT_FALSE(taken->window_manager_running());
        EXPECT_FALSE(taken->decoration());
        EXPECT_FALSE(taken->connection_broken());
        EXPECT_FALSE(taken->host_window_gone({}));
    }
    SDL_DestroyWindow(window);
}

// Built with X11's door, it draws in a host's window: xscreensaver's, on SDL's X11 driver, asked
// for before SDL starts. Built without it, no door does, and SDL alone's refuses such a window.
TEST_F(DoorsTest, X11sDoorDrawsInAHostsWindowOnSdlsX11DriverWhereItIsBuilt) {
    platform::Door& host = platform::host_window_door();
    platform::Door& alone = platform::door_of_driver("dummy");
    if (&platform::door_of_driver("x11") == &alone) {
        EXPECT_EQ(&host, &alone);
        EXPECT_FALSE(host.draws_in_host_windows());
        EXPECT_EQ(host.host_video_driver(), nullptr);
        EXPECT_TRUE(host.host_window_problem(1));
        return;
    }
    EXPECT_EQ(&host, &platform::door_of_driver("x11"));
    EXPECT_NE(&host, &platform::door_of_driver("wayland"));
    EXPECT_TRUE(host.draws_in_host_windows());
    EXPECT_STREQ(host.host_video_driver(), "x11");
    EXPECT_STREQ(host.screensaver_window_variable(), "XSCREENSAVER_WINDOW");
    EXPECT_TRUE(host.unaccelerated_framebuffer_is_fastest());
}

// Where SDL finds no display, the user is told the variables of the doors built.
TEST(Doors, TellTheVariablesThatNameTheirDisplaysWhereSdlFindsNone) {
    const bool x11 = platform::door_of_driver("x11").display_variable() != nullptr;
    const bool wayland = platform::door_of_driver("wayland").display_variable() != nullptr;
    const std::string expected = x11 && wayland ? "set DISPLAY or WAYLAND_DISPLAY"
                                 : x11          ? "set DISPLAY"
                                 : wayland      ? "set WAYLAND_DISPLAY"
                                                : "";
    EXPECT_EQ(platform::missing_display_hint().english, expected);
    EXPECT_EQ(platform::door_of_driver("dummy").display_variable(), nullptr);
}

}  // namespace
