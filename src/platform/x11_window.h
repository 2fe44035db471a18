// SDL's X11 display connection and window of an SDL window, for what SDL does not read itself.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

namespace platform {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

// None on other video drivers.
inline std::optional<X11Window> x11_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace platform
