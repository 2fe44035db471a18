// X11's door, and what it knows of a window: SDL's X connection and the window's X window, asked of
// SDL once for each window taken. door.cpp, host_window.cpp, lost_connection.cpp and present.cpp
// give their answers.
#pragma once

#include "platform/door.h"

#include <SDL_syswm.h>

namespace platform::x11 {

class X11Door final : public Door {
public:
    void end_on_broken_connection() override;
    // SDL's framebuffer on X11 is shared memory; on a screen of 30 bits a pixel, whose format it
    // does not know, it gives no surface.
    bool unaccelerated_framebuffer_is_fastest() const override { return true; }
    // An X11Window where the window is on X11, SDL alone's knowledge elsewhere.
    std::unique_ptr<DoorWindow> take_window(SDL_Window* window) override;
    const char* display_variable() const override { return "DISPLAY"; }

    bool draws_in_host_windows() const override { return true; }
    const char* host_video_driver() const override { return "x11"; }
    const char* screensaver_window_variable() const override { return "XSCREENSAVER_WINDOW"; }
    unsigned long default_host_window() override;
    std::optional<Message> host_window_problem(unsigned long id) override;
};

class X11Window final : public DoorWindow {
public:
    X11Window(SDL_Window* window, Display* display, Window x_window)
        : window_(window), display_(display), x_window_(x_window) {}

    std::unique_ptr<Presenter> make_presenter() override;
    double desktop_scale() override;
    bool window_manager_running() override;
    std::optional<DecorationExtents> decoration() override;
    void watch_host_window() override;
    bool host_window_gone(std::span<const SDL_Event> events) override;

private:
    SDL_Window* window_;
    Display* display_;
    Window x_window_;
};

// SDL's shared-memory surface of the window, its changed boxes put by the program from shared
// memory of its own, each as wide as its box, with no round trip a frame (docs/performance.md has
// the figures). Null, with nothing made, where SDL's window surface cannot be had, the server
// offers no shared memory to the program or the window's pixels are not 32 bits of a 24-bit depth
// in the surface's layout: SDL's present serves there.
std::unique_ptr<Presenter> shared_memory_present(SDL_Window* window, Display* display, Window x_window);

}  // namespace platform::x11
