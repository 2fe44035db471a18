// The program's icon: a few discs on black, as in the animations.
#pragma once

#include <SDL.h>

namespace platform {

// Draws the icon into a new square surface, owned by the caller; null, and the
// failure reported, when SDL cannot make the surface.
SDL_Surface* draw_icon();

}  // namespace platform
