// Showing a frame: SDL's present path, the changed boxes or the whole frame, a failed present, and
// the pacing by the display's refresh.
#pragma once

#include "platform/canvas.h"

#include <SDL.h>

namespace platform {

// Asks SDL for the X11 shared-memory present before the first window is made: far faster than its
// default of a software OpenGL texture (BM_WindowClearPresent under Xvfb: 1.2 ms against 13 ms a
// whole 1920 × 1080 frame). A user's own setting of the hint still wins. Whether it was asked for.
bool prefer_shared_memory_present();

// Gives the choice back to SDL's default path, which takes a new video subsystem: every window of
// the old one must be gone.
void fall_back_to_default_present();

// Shows the frame drawn into the window's canvas: the boxes that changed, or the whole frame.
// A surface that SDL invalidated (a resize, a full-screen switch) is taken again and the next frame
// shows whole; only a present that fails on a surface that never showed a frame is reported.
void present(Canvas& screen);

// Shows the frame as present does, then waits for the display's next refresh, as a present
// with vertical sync would: a loop of such presents runs at the display's rate.
void present_at_refresh(Canvas& screen);

}  // namespace platform
