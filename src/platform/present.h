// Showing a frame: the changed boxes or the whole frame, a failed present, and the pacing by the
// display's refresh.
#pragma once

#include "renderer/canvas.h"

namespace platform {

// Shows the frame drawn into the window's canvas through the window's presenter: the boxes that
// changed, or the whole frame. A surface that no longer serves (a resize, a full-screen switch) is
// taken again and the next frame shows whole; only a present that fails on a surface that never
// showed a frame is reported. Whether it showed anything: a frame that repeats the one on show, or
// a window nobody sees, shows nothing.
bool present(renderer::Canvas& screen);

// Shows the frame as present does, then waits for the display's next refresh, as a present
// with vertical sync would: a loop of such presents runs at the display's rate. A frame that
// showed nothing waits instead, where the window's door can, for anything that may change it.
void present_at_refresh(renderer::Canvas& screen);

}  // namespace platform
