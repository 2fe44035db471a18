// Built without X11: SDL alone's answers. The window is fitted without its decoration, the
// desktop's scale is GDK_SCALE's alone, and a lost X display ends the process through Xlib's own
// handler.
#include "platform/x11/x11.h"

namespace platform::x11 {

bool window_manager_running(SDL_Window*) { return false; }

std::optional<DecorationExtents> decoration_extents(SDL_Window*) { return std::nullopt; }

std::string desktop_resources(SDL_Window*) { return {}; }

void end_on_broken_connection() {}

}  // namespace platform::x11
