// Pacing a loop by the display's refresh, as a present with vertical sync does.
#pragma once

#include "platform/clock.h"

#include <SDL.h>

#include <cstdint>

namespace platform {

class RefreshPacer {
public:
    // On the steady clock with the kernel's sleep: a still picture needs no precision, and its
    // loop should cost next to nothing. Tests pass a clock and a delay of their own.
    RefreshPacer();
    RefreshPacer(Clock now, Delay delay);

    // Waits for the display's next refresh, at refreshes_per_second: refreshes fall on one grid
    // of periods from the first call, and a loop that fell behind waits for the next one from
    // now, without catching up.
    void wait(int refreshes_per_second);

private:
    Clock now_;
    Delay delay_;
    std::uint64_t next_ = 0;
};

// The refresh rate of the display that shows the window, or 60 when it tells none.
int refresh_rate(SDL_Window* window);

}  // namespace platform
