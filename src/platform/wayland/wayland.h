// Wayland's door and its state: SDL's Wayland display and the window's surface, asked of SDL
// once for each window taken. connection.cpp and present.cpp give its answers.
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
    void take_window(SDL_Window* window) override;
    std::unique_ptr<Presenter> make_presenter() override;
    bool connection_broken() override;
    const char* display_variable() const override { return "WAYLAND_DISPLAY"; }

private:
    // Null where the window taken is not on Wayland.
    struct {
        SDL_Window* window = nullptr;
        wl_display* display = nullptr;
        wl_surface* surface = nullptr;
    } taken;
};

// The present through buffers of shared memory of the window's size in pixels, attached to SDL's
// own surface of the window with the boxes that changed as their damage: the compositor copies
// what changed, and nothing is rendered on the way, where SDL 2's own present on Wayland draws
// the whole window through OpenGL every frame (docs/performance.md has the figures). Null, with
// nothing made, where the compositor offers no shared memory or a buffer cannot be made.
std::unique_ptr<Presenter> shared_memory_present(SDL_Window* window, wl_display* display, wl_surface* surface);

}  // namespace platform::wayland
