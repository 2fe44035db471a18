// What is drawn in lost under the program: a broken Wayland connection, another program's window
// destroyed; each ends the process as a lost X display does.
#include "platform/lost_display.h"

#include "platform/process.h"
#include "platform/wayland/wayland.h"
#include "platform/window.h"
#include "platform/x11/x11.h"

namespace platform {

void end_if_quit_on_lost_display(const SDL_Event& event) {
    if (event.type == SDL_QUIT && wayland::connection_broken(program_window())) {
        end_at_once(LOST_DISPLAY);
    }
}

void end_if_host_window_destroyed(const SDL_Event& event) {
    if (x11::tells_destruction(event, program_window())) {
        end_at_once_as_asked();
    }
}

}  // namespace platform
