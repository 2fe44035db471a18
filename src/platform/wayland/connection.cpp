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

std::unique_ptr<DoorWindow> WaylandDoor::take_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
        return std::make_unique<WaylandWindow>(window, info.info.wl.display, info.info.wl.surface);
    }
    return std::make_unique<DoorWindow>();
}

std::unique_ptr<Presenter> WaylandWindow::make_presenter() {
    return shared_memory_present(window_, display_, surface_);
}

// wl_display_get_error names the error that broke the connection, and is 0 while it is sound.
bool WaylandWindow::connection_broken() { return wl_display_get_error(display_) != 0; }

}  // namespace platform::wayland
