// Reading SDL's event queue: every queued event at once, and what came with them.
#include "platform/event_queue.h"

#include "platform/lost_display.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/state.h"

#include <vector>

namespace platform {

EventPass read_events() {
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
    EventPass pass;
    pass.stop_signal = stop_signal_came();
    if (pass.stop_signal) {
        if (count == events.size()) {
            events.resize(events.size() * 2);
        }
        events[count] = SDL_Event{};
        events[count++].type = SDL_QUIT;
    }
    pass.events = {events.data(), count};
    pass.display_lost = quit_on_lost_display(pass.events);
    pass.host_window_gone = host_window_gone(pass.events);
    return pass;
}

}  // namespace platform
