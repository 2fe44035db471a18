// The event pass: every queued event at once, what the platform does on them, and the requests to
// stop.
#include "platform/events.h"

#include "platform/event_queue.h"
#include "platform/process.h"
#include "platform/wake.h"
#include "platform/window_events.h"

#include <algorithm>

namespace platform {

// A lost display or host's window ends the process at once: nothing after may touch either.
std::span<const SDL_Event> take_events() {
    const EventPass pass = read_events();
    if (pass.host_window_gone) {
        end_at_once_as_asked();
    }
    for (const SDL_Event& event : pass.events) {
        if (pass.display_lost && event.type == SDL_QUIT) {
            end_at_once(connection_lost());
        }
        end_if_woken(event);
        watch_window_event(event);
    }
    return pass.events;
}

bool is_stop_request(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

bool holds_stop_request(std::span<const SDL_Event> events) {
    return std::any_of(events.begin(), events.end(), is_stop_request);
}

}  // namespace platform
