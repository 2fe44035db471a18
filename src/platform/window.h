// The one window of the process: start-up, its place on the desktop, full screen, present.
#pragma once

#include "platform/canvas.h"

#include <SDL.h>

namespace platform {

// Starts SDL and SDL_ttf (again, harmlessly, if they run), opens the window for a scene of
// scene_width × scene_height once and keeps it for the process, sets the caption (UTF-8) and
// returns the window's canvas. A start-up that cannot succeed reports what failed on stderr
// and ends with status 1.
Canvas* start_display(const char* caption, int scene_width, int scene_height);

// Shows the frame drawn into the window's canvas. When the window changed under the program (a
// resize), the frame is lost and the canvas moves to the window's new surface.
void present(Canvas& screen);

// Shows the frame as present does, then waits for the display's next refresh, as a present
// with vertical sync would: a loop of such presents runs at the display's rate.
void present_at_refresh(Canvas& screen);

// What the window does on its own events, seen by the event pass: a new size gives the canvas
// a new surface and scale, and F11 toggles full screen.
void watch_window_event(const SDL_Event& event);

}  // namespace platform
