// The clock that frame waits are measured on, and a sleep precise on it.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

// Woken this long before the end, a sleep is still short of it; the rest is yielded away.
// Measured with BM_FrameWait (5 × 60 waits, on a shared 2-core VM): with 200 µs yielded, 7 % of
// the waits ended more than 0.1 ms late; with 500 µs, under 1 %, for 0.4 ms of processor time a
// wait.
constexpr std::uint64_t YIELDED_NANOSECONDS = 500'000;

}  // namespace

std::uint64_t steady_nanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void sleep_coarsely(std::uint64_t nanoseconds) { std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds)); }

void sleep_nanoseconds(std::uint64_t nanoseconds) {
    const std::uint64_t end = steady_nanoseconds() + nanoseconds;
    if (nanoseconds > YIELDED_NANOSECONDS) {
        sleep_coarsely(nanoseconds - YIELDED_NANOSECONDS);
    }
    while (steady_nanoseconds() < end) {
        std::this_thread::yield();
    }
}

}  // namespace platform
