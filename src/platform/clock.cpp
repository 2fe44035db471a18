// The clock that frame waits are measured on, and a sleep precise on it.
#include "platform/clock.h"

#include "platform/system.h"

#include <chrono>
#include <initializer_list>
#include <thread>

namespace platform {
namespace {

// How far before the end the long stage of a sleep wakes; the short one wakes as close to the end
// as the system's sleeps come (system::closest_wake()). A long sleep wakes later than a short one:
// the first stage takes that lateness, the second comes close to the end, little is left to yield.
// The measurements: docs/performance.md, the frame wait.
constexpr std::uint64_t LONG_WAKE_MARGIN = 2'000'000;

// The thread that sleeps to the frame sharpens its sleeps once.
bool sleeps_sharpened = false;

}  // namespace

std::uint64_t steady_nanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void sleep_coarsely(std::uint64_t nanoseconds) { system::sleep(nanoseconds); }

void sleep_in_stages(std::uint64_t nanoseconds, Clock now, Delay sleep, void (*yield)()) {
    const std::uint64_t end = now() + nanoseconds;
    for (const std::uint64_t margin : {LONG_WAKE_MARGIN, system::closest_wake()}) {
        const std::uint64_t at = now();
        if (at + margin < end) {
            sleep(end - margin - at);
        }
    }
    while (now() < end) {
        yield();
    }
}

void sleep_nanoseconds(std::uint64_t nanoseconds) {
    // Once, by the one thread that sleeps to the frame.
    if (!sleeps_sharpened) {
        system::sharpen_sleeps();
        sleeps_sharpened = true;
    }
    if (system::sleep_on_one_timer(nanoseconds)) {
        return;
    }
    sleep_in_stages(nanoseconds, steady_nanoseconds, sleep_coarsely, [] { std::this_thread::yield(); });
}

}  // namespace platform
