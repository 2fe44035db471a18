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

// From now on, when a connection to the X display breaks (the server ended at a log-out or
// crashed, a forwarded connection dropped), says so and ends with status 1 at once: before SDL
// starts, whose X11 driver opens its connections at SDL_Init. Other video drivers open none.
void end_on_broken_connection();

// The root window of the X display that DISPLAY names; 0 where there is none, or without X11.
unsigned long root_window();

// Why another program's window cannot be drawn in: it names no window of the display, or an
// input-only one; nothing when it can.
std::optional<std::string> host_window_problem(unsigned long id);

// Asks for another program's window's changes of size and its exposures, and for nothing else:
// its input is its owner's. From now on, a window that goes away ends the process at once with
// status 0, as its owner asked; one that refuses a drawing ends it with one line and status 1.
void watch_host_window(SDL_Window* window);

// Whether the event tells that the window was destroyed: X says so of a window it watches (see
// watch_host_window), where SDL says only that it is hidden.
bool tells_destruction(const SDL_Event& event, SDL_Window* window);

}  // namespace platform::x11
