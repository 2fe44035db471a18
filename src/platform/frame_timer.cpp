// A frame timer on the steady clock.
#include "platform/frame_timer.h"

namespace platform {

FrameTimer::FrameTimer() : FrameTimer(steady_nanoseconds, sleep_nanoseconds) {}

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
