// What only Wayland gives, asked in plain terms: each answer is SDL alone's where the window is
// not on Wayland, or where the program is built without Wayland.
#pragma once

#include "platform/presenter.h"

#include <SDL.h>

#include <memory>

namespace platform::wayland {

// SDL's flags for a window shown through this backend's present: on SDL's Wayland driver
// SDL_WINDOW_ALLOW_HIGHDPI, so that the window's size in pixels is the output's; none elsewhere.
Uint32 window_flags();

// The present through buffers of shared memory of the window's size in pixels, attached to SDL's
// own surface of the window with the boxes that changed as their damage: the compositor copies
// what changed, and nothing is rendered on the way. SDL 2's window surface on Wayland is drawn
// whole through OpenGL every frame (2.26 to 2.32.4: the Wayland driver has no framebuffer of its
// own): under sway on a software renderer, 7 ms a 1920 × 1080 frame of the bodies against 0.08 ms
// here. SDL 2.26's has besides the window's size in points (a 200 % output blows it up). Null, with nothing made, where
// the window is not on Wayland, the compositor offers no shared memory or a buffer cannot be made.
std::unique_ptr<Presenter> make_presenter(SDL_Window* window);

// Whether the window's Wayland connection has failed for good (the compositor died); false on
// other video drivers.
bool connection_broken(SDL_Window* window);

}  // namespace platform::wayland
