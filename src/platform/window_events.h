// What the window does on its own events: a new size, an uncovering, F11, being hidden and shown.
#pragma once

#include <SDL.h>

namespace platform {

// Seen by the event pass for every event: a new size gives the canvas the new surface and scale,
// an uncovering shows the next frame whole, F11 toggles full screen, and a window minimized or
// hidden is drawn and presented no more until it shows again, whole.
void watch_window_event(const SDL_Event& event);

}  // namespace platform
