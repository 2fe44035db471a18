// The event pass: every queued event at once, and the requests to stop.
#include "platform/events.h"

#include "platform/lost_display.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/state.h"
#include "platform/wake.h"
#include "platform/window_events.h"

#include <algorithm>
#include <vector>

namespace platform {

std::span<const SDL_Event> take_events() {
    std::vector<SDL_Event>& events = state().events;
    SDL_PumpEvents();
    std::size_t count = 0;
    for (;;) {
        if (count == events.size()) {
            events.resize(events.size() * 2);
        }
        const int taken = SDL_PeepEvents(events.data() + count, static_cast<int>(events.size() - count), SDL_GETEVENT,
                                         SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (taken < 0) {
            report_failure("SDL_PeepEvents");
        }
        if (taken <= 0) {
            break;
        }
        count += static_cast<std::size_t>(taken);
    }
    // A stop signal is a quit request, as SDL's own handler makes it.
    if (stop_signal_came()) {
        if (count == events.size()) {
            events.resize(events.size() * 2);
        }
        events[count] = SDL_Event{};
        events[count++].type = SDL_QUIT;
    }
    const std::span<const SDL_Event> taken{events.data(), count};
    end_if_host_window_gone(taken);
    for (const SDL_Event& event : taken) {
        end_if_quit_on_lost_display(event);
        end_if_woken(event);
        watch_window_event(event);
    }
    return taken;
}

bool is_stop_request(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

bool holds_stop_request(std::span<const SDL_Event> events) {
    return std::any_of(events.begin(), events.end(), is_stop_request);
}

}  // namespace platform
