// What only X11 tells, asked in plain terms: each answer is SDL alone's where the window is not on
// X11, or where the program is built without X11.
#pragma once

#include "platform/window_fit.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace platform::x11 {

// Whether a window manager runs on the window's X display (_NET_SUPPORTING_WM_CHECK on the root
// window); false elsewhere, where nobody decorates the window after it is shown.
bool window_manager_running(SDL_Window* window);

// The decoration (title bar and borders) the window manager put around the window
// (_NET_FRAME_EXTENTS), once it has; none elsewhere.
std::optional<DecorationExtents> decoration_extents(SDL_Window* window);

// The X resources the desktop published for the window's display (its root window's
// RESOURCE_MANAGER), one resource a line; empty elsewhere.
std::string desktop_resources(SDL_Window* window);

// From now on, when the connection to SDL's X display breaks (the server ended at a log-out or
// crashed, a forwarded connection dropped), says so and ends with status 1 at once. Nothing on
// other video drivers.
void end_on_broken_connection();

}  // namespace platform::x11
