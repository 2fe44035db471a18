// A frame timer: each request to hold a rate waits out one frame period since the
// previous request, or since the timer started.
#pragma once

#include <cstdint>

namespace platform {

class FrameTimer {
public:
    using Clock = std::uint64_t (*)();
    using Delay = void (*)(std::uint32_t milliseconds);

    // The clock and the delay are SDL's millisecond ones; tests pass their own.
    FrameTimer();
    FrameTimer(Clock now, Delay delay);

    // Waits until 1000 / frames_per_second whole milliseconds (16 at 60) have passed since
    // the previous call or the construction, then starts the next period.
    void tick(int frames_per_second);

private:
    Clock now_;
    Delay delay_;
    std::uint64_t last_;
};

}  // namespace platform
