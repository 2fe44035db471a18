// Built without X11: SDL alone's answers. The window is fitted without its decoration, the
// desktop's scale is GDK_SCALE's alone, a lost X display ends the process through Xlib's own
// handler, and another program's window is never drawn in.
#include "platform/x11/x11.h"

namespace platform::x11 {

bool window_manager_running(SDL_Window*) { return false; }

std::optional<DecorationExtents> decoration_extents(SDL_Window*) { return std::nullopt; }

std::string desktop_resources(SDL_Window*) { return {}; }

void end_on_broken_connection() {}

unsigned long root_window() { return 0; }

std::optional<std::string> host_window_problem(unsigned long) {
    return "drawing in another program's window needs the program built with X11";
}

void watch_host_window(SDL_Window*) {}

bool tells_destruction(const SDL_Event&, SDL_Window*) { return false; }

}  // namespace platform::x11
