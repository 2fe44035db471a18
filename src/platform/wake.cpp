// The whole screen as a screensaver's: what wakes the desktop from it.
#include "platform/wake.h"

#include "platform/process.h"
#include "platform/window.h"

#include <cstdlib>

namespace platform {
namespace {

// A hand resting on the mouse, or a desk that shakes, moves it by a pixel or two.
constexpr int STILL_PIXELS = 4;

// On the desktop's coordinates: a window's own would move with it.
bool pointer_moved_far() {
    SDL_Point now{};
    SDL_GetGlobalMouseState(&now.x, &now.y);
    const SDL_Point rested = resting_pointer();
    return std::abs(now.x - rested.x) > STILL_PIXELS || std::abs(now.y - rested.y) > STILL_PIXELS;
}

}  // namespace

void end_if_woken(const SDL_Event& event) {
    if (!window_over_the_screen()) {
        return;
    }
    const bool woken = event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL ||
                       event.type == SDL_FINGERDOWN || (event.type == SDL_MOUSEMOTION && pointer_moved_far());
    if (woken) {
        shut_down_and_exit();
    }
}

}  // namespace platform
