// Full screen and back, as F11 asks.
#include "platform/full_screen.h"

#include "platform/process.h"

namespace platform {
namespace {

// The window's size before it went full screen, given back when it leaves.
SDL_Point windowed{};

}  // namespace

// Back from full screen, the window takes the size it had before. SDL 2.26 rewrites the whole
// window state when it leaves full screen and drops a maximization in one direction only, which
// kwin gives a window as tall as the screen: kwin then restores a size of its own choosing.
void toggle_full_screen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowSize(window, &windowed.x, &windowed.y);
    }
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        report_failure("SDL_SetWindowFullscreen");
        return;
    }
    if (full) {
        SDL_SetWindowSize(window, windowed.x, windowed.y);
    }
}

}  // namespace platform
