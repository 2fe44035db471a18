// A frame timer: each request to hold a rate waits out one frame period since the
// previous request, or since the timer started.
#pragma once

#include "platform/clock.h"

#include <cstdint>

namespace platform {

class FrameTimer {
public:
    // On the steady clock with a precise sleep, or with the kernel's sleep alone while nobody sees
    // the window: the wait is as long, only less precise and nearly free (docs/performance.md).
    // Tests pass a clock and a delay of their own.
    FrameTimer();
    FrameTimer(Clock now, Delay delay);

    // Waits until 1000 / frames_per_second ms (16.667 at 60, to the nanosecond) have passed
    // since the previous call or the construction, then starts the next period.
    void tick(int frames_per_second);

    // Told by the window whether anyone sees it, for the timers made from now on.
    static void tell_window_seen(bool seen);

private:
    Clock now_;
    Delay delay_;
    std::uint64_t last_;
};

}  // namespace platform
