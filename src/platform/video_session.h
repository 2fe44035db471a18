// SDL's and SDL_ttf's session for the process: their start, the video driver's check, their close.
#pragma once

namespace platform {

// Starts SDL's video, events and timer and SDL_ttf; starting them again while they run changes
// nothing. The first start registers their closing, refuses a video driver that shows nothing and
// has every door watch for a lost display. A start that fails reports what failed and ends with
// status 1.
void start_video_session(bool first);

// Stops and starts SDL's video subsystem again, which then chooses its present path anew; every
// window of the old subsystem must be gone.
void restart_video();

}  // namespace platform
