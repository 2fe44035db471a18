// The clock that frame waits are measured on, and a sleep precise on it.
#include "platform/clock.h"

#include <sys/prctl.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

// Woken this long before the end, a sleep is still short of it; the rest is yielded away. On a
// shared 2-core VM even at the least timer slack a sleep ends 130 µs late in the median and 175 µs
// at the 99th percentile (300 sleeps of 1000/60 ms). Measured with BM_FrameWait, five runs of 300
// waits each: with 150 µs yielded, 1.3-2.3 % of the waits ended more than 0.1 ms late; with 200
// µs, 0-2.3 % (those late by milliseconds, when the VM took the core away), for 0.11-0.15 ms of
// processor time a wait; with 400 µs, 0-1.3 % for 0.33 ms.
constexpr std::uint64_t YIELDED_NANOSECONDS = 200'000;

}  // namespace

std::uint64_t steady_nanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void sleep_coarsely(std::uint64_t nanoseconds) { std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds)); }

void sleep_nanoseconds(std::uint64_t nanoseconds) {
    // The kernel lets a sleep end late by the thread's timer slack, 50 µs unless set; at its
    // least, 1 ns, it adds nothing to the timer's own lateness. Set once, by the one thread.
    [[maybe_unused]] static const bool least_slack = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    const std::uint64_t end = steady_nanoseconds() + nanoseconds;
    if (nanoseconds > YIELDED_NANOSECONDS) {
        sleep_coarsely(nanoseconds - YIELDED_NANOSECONDS);
    }
    while (steady_nanoseconds() < end) {
        std::this_thread::yield();
    }
}

}  // namespace platform
