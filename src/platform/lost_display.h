// What is drawn in lost under the program: a broken connection to the display, another program's
// window destroyed; the event pass tells of each (event_queue.h), and each ends the process at once.
#pragma once

#include <SDL.h>

#include <span>

namespace platform {

// A video driver may turn a broken connection into a quit request (SDL's driver does when the
// compositor died): a quit request on a connection that the window's door finds broken is a lost
// display, which ends with status 1. A quit request on a sound connection (the window closed, the
// user logged out) is the units', an ordinary ending.
bool quit_on_lost_display(std::span<const SDL_Event> events);

// Whether another program's window drawn in (a screensaver host's) was destroyed by its owner, which
// ends with status 0, as its owner asked (xscreensaver destroys it as it stops its hack): SDL tells
// of it only as a window hidden, after which nothing would be drawn again, and the program would
// run unseen for ever. Told by the host's door, from the pass's events or from the window's state
// where the system tells nothing.
bool host_window_gone(std::span<const SDL_Event> events);

}  // namespace platform
