// What is drawn in lost under the program: a broken connection to the display, another program's
// window destroyed; each ends the process at once.
#include "platform/lost_display.h"

#include "platform/door.h"
#include "platform/process.h"
#include "platform/state.h"

namespace platform {

void end_if_quit_on_lost_display(const SDL_Event& event) {
    const State::Window& window = state().window;
    if (event.type == SDL_QUIT && window.window && window.door->connection_broken()) {
        end_at_once(CONNECTION_LOST);
    }
}

void end_if_host_window_gone(std::span<const SDL_Event> events) {
    const State::Window& window = state().window;
    if (window.in_host_window && window.window && window.host_door->host_window_gone(events)) {
        end_at_once_as_asked();
    }
}

}  // namespace platform
