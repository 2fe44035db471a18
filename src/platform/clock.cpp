// The clock that frame waits are measured on, and a sleep precise on it.
#include "platform/clock.h"

#include "platform/state.h"
#include "platform/system.h"

#include <chrono>
#include <initializer_list>
#include <thread>

namespace platform {
namespace {

// How far before the end the long stage of a sleep wakes; the short one wakes as close to the end
// as the system's sleeps come (system::closest_wake(): 60 µs on Linux). On a shared 2-core VM, at
// the least timer slack, a sleep of a whole frame period wakes 90 µs late in the median and by
// milliseconds in a few per cent of sleeps, while one of 2 ms wakes 45 µs late in the median (500
// sleeps of each): the host lets a processor that has slept long go further. The first stage takes
// the long sleep's lateness, the second comes close to the end, and little is left to yield.
// Measured with a sleep of 1000/60 ms, 1000 of each interleaved: yielding the last 200 µs after one
// sleep took 126 µs of processor a wait, the two stages 79 µs, and both ended more than 0.1 ms late
// in the same share of waits (3.9 %, those the host kept from running for milliseconds).
constexpr std::uint64_t LONG_WAKE_MARGIN = 2'000'000;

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
    if (bool& sharpened = state().clock.sleeps_sharpened; !sharpened) {
        system::sharpen_sleeps();
        sharpened = true;
    }
    sleep_in_stages(nanoseconds, steady_nanoseconds, sleep_coarsely, [] { std::this_thread::yield(); });
}

}  // namespace platform
