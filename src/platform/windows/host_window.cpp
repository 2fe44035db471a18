// Another program's window on Windows, a screensaver's preview in the control panel (/p HWND):
// SDL draws in it through its device context. The window belongs to another process, so SDL
// cannot take its messages: its size is the one it has, and its end is seen by asking for it.
#include "platform/host_window.h"

#include <SDL_syswm.h>
#include <windows.h>

#include <cstdint>
#include <string>

namespace platform::host_window {
namespace {

HWND handle_of(unsigned long id) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

void choose_video_driver() {}

unsigned long default_window() { return 0; }

std::optional<std::string> problem(unsigned long id) {
    if (!IsWindow(handle_of(id))) {
        return "no window " + std::to_string(id) + " to draw in";
    }
    return std::nullopt;
}

void watch(SDL_Window*) {}

bool gone(std::span<const SDL_Event>, SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && !IsWindow(info.info.win.window);
}

}  // namespace platform::host_window
