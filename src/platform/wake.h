// The whole screen as a screensaver's: what wakes the desktop from it.
#pragma once

#include <SDL.h>

namespace platform {

// Over the whole screen (see show_over_the_screen), a key, a button, the wheel, a touch or a move
// of the mouse by more than a few pixels from where it rested shuts down and ends the process with
// status 0, as the user asked for the desktop back. The move SDL tells as the window comes under a
// still pointer is no move.
void end_if_woken(const SDL_Event& event);

}  // namespace platform
