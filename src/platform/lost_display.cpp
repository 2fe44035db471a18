// A quit request on a broken Wayland connection ends the process as a lost X display does.
#include "platform/lost_display.h"

#include "platform/process.h"
#include "platform/wayland/wayland.h"
#include "platform/window.h"

namespace platform {

void end_if_quit_on_lost_display(const SDL_Event& event) {
    if (event.type == SDL_QUIT && wayland::connection_broken(program_window())) {
        end_at_once(LOST_DISPLAY);
    }
}

}  // namespace platform
