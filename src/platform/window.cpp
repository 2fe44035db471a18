// The one window of the process and its canvas: made at the first display set-up, kept until the
// shut-down.
#include "platform/window.h"

#include "platform/present.h"
#include "platform/process.h"
#include "platform/video_session.h"
#include "platform/wayland_present.h"
#include "platform/window_place.h"

#include <optional>

namespace platform {
namespace {

// The window is destroyed by close_window alone, never by a destructor that exit() runs: nothing
// at exit may ask a dead X server for anything. The canvas holds no SDL resource.
SDL_Window* window = nullptr;
std::optional<Canvas> canvas;
int scene_width = 0;
int scene_height = 0;

void close_window() {
    canvas.reset();
    stop_wayland_present();
    SDL_DestroyWindow(window);
    window = nullptr;
}

SDL_Surface* window_surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        fail("SDL_GetWindowSurface");
    }
    return surface;
}

// The surface to draw in: the Wayland present's, or the window's own where that present is
// not used or can no longer serve.
SDL_Surface* drawing_surface() {
    if (wayland_present_started()) {
        if (SDL_Surface* surface = remake_wayland_surface()) {
            return surface;
        }
    }
    return window_surface();
}

// The window's surface is made while the window is still hidden. SDL's default present path
// builds its renderer at the first surface, and an OpenGL renderer makes the native window anew:
// a window already shown would vanish and come back as another one, and whatever found the first
// (a window manager's state, a screen capture) would hold a window that is gone. Some screens (30
// bits a pixel) have no pixel format that the shared-memory path knows: that path then gives way
// to the default one, still before any window shows. On Wayland its own present is
// tried first, and where it cannot serve the window's own surface serves.
void make_window(const char* caption) {
    const bool shared_memory = prefer_shared_memory_present();
    const bool wayland = wayland_present_wanted();
    window = create_window(caption, scene_width, scene_height, wayland ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    close_at_shut_down(close_window);
    if ((wayland && start_wayland_present(window)) || SDL_GetWindowSurface(window)) {
        return;
    }
    if (!shared_memory) {
        fail("SDL_GetWindowSurface");
    }
    SDL_DestroyWindow(window);
    fall_back_to_default_present();
    window = create_window(caption, scene_width, scene_height, 0);
    window_surface();
}

}  // namespace

Canvas* start_display(const char* caption, int width, int height) {
    start_video_session();
    if (window) {
        SDL_SetWindowTitle(window, caption);
        return &*canvas;
    }
    scene_width = width;
    scene_height = height;
    make_window(caption);
    show_window(window);
    retake_surface();
    return &*canvas;
}

SDL_Window* program_window() { return window; }

Canvas* window_canvas() { return canvas ? &*canvas : nullptr; }

bool window_seen() { return !canvas || canvas->seen(); }

void retake_surface() {
    SDL_Surface* surface = drawing_surface();
    if (canvas) {
        canvas->retarget(surface);
    } else {
        canvas.emplace(surface, scene_width, scene_height);
    }
}

}  // namespace platform
