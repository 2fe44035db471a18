// Reading a window's property from an X server, and SDL's X11 connection and window of an SDL
// window, for what SDL does not read itself.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::x11 {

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

// The first `count` values of a 32-bit property of `type`; empty when it is missing, of another
// type or format, or shorter.
std::vector<long> x11_cardinals(Display* display, Window window, const char* name, Atom type, long count);

// An 8-bit property of `type` as text (at most `longest` bytes); empty when it is missing or of
// another type or format.
std::string x11_text(Display* display, Window window, Atom property, Atom type, long longest = 1 << 16);

// The whole of a 32-bit property of `type`, at most `longest` values; empty as for x11_cardinals.
std::vector<long> x11_all_cardinals(Display* display, Window window, const char* name, Atom type, long longest);

}  // namespace platform::x11
