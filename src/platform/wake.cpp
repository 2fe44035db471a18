// The whole screen as a screensaver's: what wakes the desktop from it.
#include "platform/wake.h"

#include "platform/process.h"
#include "platform/window.h"

#include <cstdlib>
#include <optional>

namespace platform {
namespace {

// A hand resting on the mouse, or a desk that shakes, moves it by a pixel or two.
constexpr int STILL_PIXELS = 4;

std::optional<SDL_Point> pointer_at;

bool moved_far(const SDL_MouseMotionEvent& motion) {
    if (!pointer_at) {
        pointer_at = SDL_Point{motion.x, motion.y};
        return false;
    }
    return std::abs(motion.x - pointer_at->x) > STILL_PIXELS || std::abs(motion.y - pointer_at->y) > STILL_PIXELS;
}

}  // namespace

void end_if_woken(const SDL_Event& event) {
    if (!window_over_the_screen()) {
        return;
    }
    const bool woken = event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL ||
                       event.type == SDL_FINGERDOWN || (event.type == SDL_MOUSEMOTION && moved_far(event.motion));
    if (woken) {
        shut_down_and_exit();
    }
}

}  // namespace platform
