// Where a window of a scene's shape goes on a desktop: whole inside the usable area, decoration and all.
#pragma once

#include <SDL.h>

namespace platform {

// What the window manager draws around a window's client area, in pixels.
struct DecorationExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The client area of the window: the scene's own size where the usable area holds it with its
// decoration, otherwise the largest size of the scene's shape that it holds; centred in what the
// decoration leaves of the usable area.
SDL_Rect fit_window(const SDL_Rect& usable, const DecorationExtents& decoration, int scene_width, int scene_height);

}  // namespace platform
