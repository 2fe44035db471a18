// The one window of the process and its canvas: made at the first display set-up, kept until the
// shut-down.
#pragma once

#include "platform/canvas.h"

#include <SDL.h>

namespace platform {

// Starts the video session, opens the window for a scene of scene_width × scene_height once and
// keeps it for the process, sets the caption (UTF-8) and returns the window's canvas. A start-up
// that cannot succeed reports what failed on stderr and ends with status 1.
Canvas* start_display(const char* caption, int scene_width, int scene_height);

// The window and its canvas; null before the first display set-up.
SDL_Window* program_window();
Canvas* window_canvas();

// Whether anyone can see the window: true but while it is minimized or hidden, and before it is
// made.
bool window_seen();

// Moves the canvas to the window's surface as it is now, such as after a resize; the next frame
// shows whole.
void retake_surface();

}  // namespace platform
