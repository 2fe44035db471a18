// A lost display connection, X11's or Wayland's, ends the process at once.
#pragma once

#include <SDL.h>

namespace platform {

// From now on, when the connection to the X display breaks (the server ended at a log-out or
// crashed, a forwarded connection dropped), says so in one line on stderr and ends with status 1
// at once. No-op on other video drivers.
void end_on_lost_display();

// SDL's Wayland driver turns a broken connection (the compositor died) into a quit request: seen
// by the event pass, a quit request on a broken Wayland connection ends the process as a lost X
// display does. A quit request on a sound connection (the compositor closed the window, the
// user logged out) is left to the units, an ordinary ending.
void end_if_quit_on_lost_display(const SDL_Event& event);

}  // namespace platform
