// What is drawn in lost under the program: a broken connection to the display, another program's
// window destroyed; each ends the process at once.
#pragma once

#include <SDL.h>

#include <span>

namespace platform {

// A video driver may turn a broken connection into a quit request (SDL's Wayland driver, when the
// compositor died): seen by the event pass, a quit request on a connection that the window's door
// finds broken ends the process at once with status 1, as a lost display does. A quit request on
// a sound connection (the window closed, the user logged out) is left to the units, an ordinary
// ending.
void end_if_quit_on_lost_display(const SDL_Event& event);

// Another program's window drawn in (a screensaver host's) that its owner destroyed ends the
// process at once with status 0, as its owner asked (xscreensaver destroys it as it stops its
// hack): SDL tells of it only as a window hidden, after which nothing would be drawn again, and
// the program would run unseen for ever. Told by the host's door, from an event pass's events or
// from the window's state where the system tells nothing.
void end_if_host_window_gone(std::span<const SDL_Event> events);

}  // namespace platform
