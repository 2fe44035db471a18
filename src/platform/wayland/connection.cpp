// Wayland's door: the window taken, its present, and whether its connection broke.
#include "platform/wayland/door.h"

#include "platform/wayland/wayland.h"

#include <SDL_syswm.h>
#include <wayland-client-core.h>

namespace platform::wayland {

Door& door() {
    static WaylandDoor wayland;
    return wayland;
}

void WaylandDoor::take_window(SDL_Window* window) {
    taken = {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
        taken = {window, info.info.wl.display, info.info.wl.surface};
    }
}

std::unique_ptr<Presenter> WaylandDoor::make_presenter() {
    return taken.display ? shared_memory_present(taken.window, taken.display, taken.surface) : nullptr;
}

// wl_display_get_error names the error that broke the connection, and is 0 while it is sound.
bool WaylandDoor::connection_broken() { return taken.display && wl_display_get_error(taken.display) != 0; }

}  // namespace platform::wayland
