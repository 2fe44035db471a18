// Reading SDL's event queue: every queued event at once, and what came with them.
#pragma once

#include <SDL.h>

#include <span>

namespace platform {

// What one pass over the queue found; it acts on none of it.
struct EventPass {
    // Every queued event in arrival order, valid until the next pass; a stop signal is among them
    // as a quit request, as SDL's own handler makes it.
    std::span<const SDL_Event> events;
    bool stop_signal = false;
    // A quit request on a connection that the window's door finds broken (see lost_display.h).
    bool display_lost = false;
    // Another program's window drawn in that its owner destroyed (see lost_display.h).
    bool host_window_gone = false;
};

// Takes every queued event at once, which empties the queue, and tells what came.
EventPass read_events();

}  // namespace platform
