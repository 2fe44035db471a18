// What is drawn in lost under the program: a broken Wayland connection, another program's window
// destroyed; each ends the process as a lost X display does.
#include "platform/lost_display.h"

#include "platform/host_window.h"
#include "platform/process.h"
#include "platform/wayland/wayland.h"
#include "platform/window.h"

namespace platform {

void end_if_quit_on_lost_display(const SDL_Event& event) {
    if (event.type == SDL_QUIT && wayland::connection_broken(program_window())) {
        end_at_once(LOST_DISPLAY);
    }
}

void end_if_host_window_gone(std::span<const SDL_Event> events) {
    if (drawing_in_host_window() && host_window::gone(events, program_window())) {
        end_at_once_as_asked();
    }
}

}  // namespace platform
