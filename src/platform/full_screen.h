// Full screen and back, as F11 asks.
#pragma once

#include <SDL.h>

namespace platform {

// Switches the window to full screen on its display, or back to the size it had before.
void toggle_full_screen(SDL_Window* window);

}  // namespace platform
