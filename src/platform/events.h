// The event pass: every queued event at once, what the platform does on them, and the requests to
// stop.
#pragma once

#include <SDL.h>

#include <span>

namespace platform {

// Takes every queued event at once, which empties the queue; valid until the next call. What came
// is acted on first: a lost display or host's window ends the process at once, a wake of the
// screensaver ends it as asked, and the window's own events are seen (a resize, an uncovering,
// F11); every event is still handed over.
std::span<const SDL_Event> take_events();

// The window-close request, or a press of Escape whatever the modifiers.
bool is_stop_request(const SDL_Event& event);

// Whether a batch of events holds a stop request.
bool holds_stop_request(std::span<const SDL_Event> events);

}  // namespace platform
