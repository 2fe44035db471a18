// Wayland's door, and what it knows of a window: SDL's Wayland display and the window's surface,
// asked of SDL once for each window taken. connection.cpp and present.cpp give their answers.
#pragma once

#include "platform/door.h"

struct wl_display;
struct wl_surface;

namespace platform::wayland {

class WaylandDoor final : public Door {
public:
    // SDL_WINDOW_ALLOW_HIGHDPI: the window's size in pixels is the output's, which the present's
    // buffers take.
    Uint32 window_flags() const override { return SDL_WINDOW_ALLOW_HIGHDPI; }
    // A WaylandWindow where the window is on Wayland, SDL alone's knowledge elsewhere.
    std::unique_ptr<DoorWindow> take_window(SDL_Window* window) override;
    const char* display_variable() const override { return "WAYLAND_DISPLAY"; }
};

class WaylandWindow final : public DoorWindow {
public:
    WaylandWindow(SDL_Window* window, wl_display* display, wl_surface* surface)
        : window_(window), display_(display), surface_(surface) {}

    std::unique_ptr<Presenter> make_presenter() override;
    bool connection_broken() override;

private:
    SDL_Window* window_;
    wl_display* display_;
    wl_surface* surface_;
};

// The present through buffers of shared memory of the window's size in pixels, attached to SDL's
// own surface of the window with the boxes that changed as their damage: the compositor copies
// what changed, and nothing is rendered on the way, where SDL 2's own present on Wayland draws
// the whole window through OpenGL every frame (docs/performance.md has the figures). Null, with
// nothing made, where the compositor offers no shared memory or a buffer cannot be made.
std::unique_ptr<Presenter> shared_memory_present(SDL_Window* window, wl_display* display, wl_surface* surface);

}  // namespace platform::wayland
