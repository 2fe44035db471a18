// The program's icon: a few discs on black, as in the animations.
#pragma once

#include <SDL.h>

namespace platform {

constexpr int ICON_SIZE = 64;

// Draws the icon into a new ICON_SIZE × ICON_SIZE surface, owned by the caller; null, and the
// failure reported, when SDL cannot make the surface.
SDL_Surface* draw_icon();

}  // namespace platform
