// A frame timer on SDL's millisecond clock.
#include "platform/frame_timer.h"

#include <SDL.h>

namespace platform {
namespace {

std::uint64_t sdl_ticks() { return SDL_GetTicks64(); }
void sdl_delay(std::uint32_t milliseconds) { SDL_Delay(milliseconds); }

}  // namespace

FrameTimer::FrameTimer() : FrameTimer(sdl_ticks, sdl_delay) {}

FrameTimer::FrameTimer(Clock now, Delay delay) : now_(now), delay_(delay), last_(now()) {}

void FrameTimer::tick(int frames_per_second) {
    const std::uint64_t period = 1000 / static_cast<std::uint64_t>(frames_per_second);
    const std::uint64_t elapsed = now_() - last_;
    if (elapsed < period) {
        delay_(static_cast<std::uint32_t>(period - elapsed));
    }
    last_ = now_();
}

}  // namespace platform
