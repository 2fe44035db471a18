// What is drawn in lost under the program: a broken connection to the display, another program's
// window destroyed.
#include "platform/lost_display.h"

#include "platform/door.h"
#include "platform/state.h"

#include <algorithm>

namespace platform {

bool quit_on_lost_display(std::span<const SDL_Event> events) {
    const State::Window& window = state().window;
    return window.window &&
           std::any_of(events.begin(), events.end(), [](const SDL_Event& event) { return event.type == SDL_QUIT; }) &&
           window.taken->connection_broken();
}

bool host_window_gone(std::span<const SDL_Event> events) {
    const State::Window& window = state().window;
    return window.in_host_window && window.window && window.host_taken->host_window_gone(events);
}

}  // namespace platform
