// The present through a renderer and a streaming texture of the window's size in pixels: on
// native Wayland, where SDL's window surface has the window's size in points at every output
// scale, and SDL's own present draws the whole of it anew every frame.
#pragma once

#include <SDL.h>

#include <span>

namespace platform {

// Whether the window is to be shown this way (SDL's Wayland driver): it is then made with
// SDL_WINDOW_ALLOW_HIGHDPI, so that its size in pixels is the output's.
bool texture_present_wanted();

// Makes the renderer, and a surface and a streaming texture of the window's size in pixels; the
// surface to draw in, or null with nothing made where any of them cannot be made. Called while
// the window is hidden: a renderer may make the native window anew.
SDL_Surface* start_texture_present(SDL_Window* window);

// Whether the present is this one.
bool texture_present_started();

// The surface and texture made again at the window's size in pixels, after a resize or a move to
// an output of another scale; null, with nothing kept, where they cannot be made.
SDL_Surface* remake_texture_surface();

// Frees what start_texture_present made; the window then shows through its own surface again.
void stop_texture_present();

// What became of a frame presented: shown, not shown on a surface that no longer fits the window
// (to be made again, without a word), or failed.
enum class Shown { shown, stale, failed };

// Uploads the boxes of the surface, or all of it, into the texture and shows the texture.
// Stale where the window's size in pixels is no longer the texture's: nothing is shown, and the
// surface is to be made again. On a failure, *failed_call names the SDL function that failed.
Shown present_texture(std::span<const SDL_Rect> boxes, bool whole, const char** failed_call);

}  // namespace platform
