// A frame timer on the steady clock.
#include "platform/frame_timer.h"

#include "platform/state.h"

namespace platform {

FrameTimer::FrameTimer()
    : FrameTimer(steady_nanoseconds, state().clock.window_seen ? sleep_nanoseconds : sleep_coarsely) {}

void FrameTimer::tell_window_seen(bool seen) { state().clock.window_seen = seen; }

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
