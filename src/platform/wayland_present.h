// The present on native Wayland through buffers of shared memory of the window's size in pixels,
// attached to SDL's own surface of the window with the boxes that changed as its damage: the
// compositor copies what changed, and nothing is rendered on the way. SDL 2.26's window surface
// there has the window's size in points at every output scale (a 200 % output blows it up), and
// its present draws the whole of it through OpenGL every frame: under sway on a software renderer,
// 7 ms a 1920 × 1080 frame of the bodies against 0.08 ms here.
#pragma once

#include <SDL.h>

#include <span>

namespace platform {

// Whether the window is to be shown this way (SDL's Wayland driver): it is then made with
// SDL_WINDOW_ALLOW_HIGHDPI, so that its size in pixels is the output's.
bool wayland_present_wanted();

// Makes the buffers and a surface of the window's size in pixels to draw in; the surface, or null
// with nothing made where the compositor offers no shared memory or a buffer cannot be made.
SDL_Surface* start_wayland_present(SDL_Window* window);

// Whether the present is this one.
bool wayland_present_started();

// The surface and the buffers made again at the window's size in pixels; null, with nothing
// kept, where they cannot be made.
SDL_Surface* remake_wayland_surface();

// Frees what start_wayland_present made, before SDL destroys the window's surface.
void stop_wayland_present();

// Copies the boxes of the surface, or all of it, into a buffer the compositor has let go, and
// commits that buffer with them as its damage. False, with nothing shown, where the window's size
// in pixels is no longer the surface's: the surface is to be made again.
bool present_wayland(std::span<const SDL_Rect> boxes, bool whole);

}  // namespace platform
