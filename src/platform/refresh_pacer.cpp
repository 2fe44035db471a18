// Pacing a loop by the display's refresh, as a present with vertical sync does.
#include "platform/refresh_pacer.h"

#include <SDL.h>

namespace platform {
namespace {

constexpr int DEFAULT_REFRESH_RATE = 60;

}  // namespace

RefreshPacer::RefreshPacer() : RefreshPacer(steady_nanoseconds, sleep_coarsely) {}

RefreshPacer::RefreshPacer(Clock now, Delay delay) : now_(now), delay_(delay) {}

void RefreshPacer::wait(int refreshes_per_second) {
    const std::uint64_t period = 1'000'000'000 / static_cast<std::uint64_t>(refreshes_per_second);
    const std::uint64_t now = now_();
    if (next_ == 0) {
        next_ = now;
    }
    if (next_ <= now) {
        next_ += ((now - next_) / period + 1) * period;
    }
    delay_(next_ - now);
}

int refresh_rate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return DEFAULT_REFRESH_RATE;
    }
    return mode.refresh_rate;
}

}  // namespace platform
