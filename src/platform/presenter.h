// The way the window's frames reach the screen, chosen once when the window is made: SDL's window
// surface, or a desktop system's own buffers. Each owns the surface it gives to draw in.
#pragma once

#include "renderer/box_groups.h"

#include <SDL.h>

#include <memory>
#include <span>

namespace platform {

class Presenter {
public:
    virtual ~Presenter() = default;

    // The surface to draw in, at the window's size in pixels as it is now: taken again after a
    // resize or a frame that was not shown, which frees the one before. Null where it cannot be had.
    virtual SDL_Surface* take_surface() = 0;

    // What became of a frame: shown; stale, not shown, since the window's size is no longer the
    // surface's (take the surface again, nothing to report); or failed, `failed_call` naming the
    // SDL function.
    enum class Shown { shown, stale, failed };

    // Shows the surface's boxes that changed since the last frame shown, or all of it.
    virtual Shown show(std::span<const SDL_Rect> boxes, bool whole) = 0;

    const char* failed_call() const { return failed_call_; }

    // What showing a box and a pixel costs on this path, by which the frame's boxes are joined.
    virtual const renderer::PresentCost& cost() const = 0;

protected:
    const char* failed_call_ = nullptr;
};

// SDL's own surface of the window, shown by SDL_UpdateWindowSurface(Rects).
std::unique_ptr<Presenter> window_surface_presenter(SDL_Window* window);

// The cost of SDL's window surface: a small box costs mostly its request and its rows, and joined
// boxes took longer whatever the constants, so boxes go alone (docs/performance.md, the present's
// model).
inline constexpr renderer::PresentCost WINDOW_SURFACE_COST{1100, 90, 2, 0.8, false};

}  // namespace platform
