// The window's Wayland connection: the driver's flags, and whether the connection broke.
#include "platform/wayland/wayland.h"

#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include <string_view>

namespace platform::wayland {

Uint32 window_flags() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "wayland" ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
}

// wl_display_get_error names the error that broke the connection, and is 0 while it is sound.
bool connection_broken(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return false;
    }
    return wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace platform::wayland
