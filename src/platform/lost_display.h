// What is drawn in lost under the program: a broken Wayland connection, another program's window
// destroyed; each ends the process as a lost X display does.
#pragma once

#include <SDL.h>

#include <span>

namespace platform {

// SDL's Wayland driver turns a broken connection (the compositor died) into a quit request: seen
// by the event pass, a quit request on a broken Wayland connection ends the process at once with
// status 1, as a lost X display does. A quit request on a sound connection (the compositor closed
// the window, the user logged out) is left to the units, an ordinary ending.
void end_if_quit_on_lost_display(const SDL_Event& event);

// Another program's window drawn in (a screensaver host's) that its owner destroyed ends the
// process at once with status 0, as its owner asked (xscreensaver destroys it as it stops its
// hack): SDL tells of it only as a window hidden, after which nothing would be drawn again, and
// the program would run unseen for ever. Told by an event pass's events, or by the window's state
// where the system tells nothing (Windows).
void end_if_host_window_gone(std::span<const SDL_Event> events);

}  // namespace platform
