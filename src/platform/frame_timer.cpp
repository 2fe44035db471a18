// A frame timer on the steady clock.
#include "platform/frame_timer.h"

namespace platform {
namespace {

// Whether anyone sees the window, as its events told: true until they tell otherwise.
bool window_seen = true;

}  // namespace

FrameTimer::FrameTimer() : FrameTimer(steady_nanoseconds, window_seen ? sleep_nanoseconds : sleep_coarsely) {}

void FrameTimer::tell_window_seen(bool seen) { window_seen = seen; }

FrameTimer::FrameTimer(Clock now, Delay delay) : now_(now), delay_(delay), last_(now()) {}

void FrameTimer::tick(int frames_per_second) {
    const std::uint64_t period = 1'000'000'000 / static_cast<std::uint64_t>(frames_per_second);
    const std::uint64_t elapsed = now_() - last_;
    if (elapsed < period) {
        delay_(period - elapsed);
    }
    last_ = now_();
}

}  // namespace platform
