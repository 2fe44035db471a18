// Built without Wayland: SDL alone's answers. On SDL's Wayland driver the window is shown through
// SDL's own surface, and a dying compositor's quit request ends the program as a close does.
#include "platform/wayland/wayland.h"

namespace platform::wayland {

Uint32 window_flags() { return 0; }

std::unique_ptr<Presenter> make_presenter(SDL_Window*) { return nullptr; }

bool connection_broken(SDL_Window*) { return false; }

}  // namespace platform::wayland
