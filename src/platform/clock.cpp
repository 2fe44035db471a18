// The clock that frame waits are measured on, and a sleep precise on it.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

// Woken this long before the end, a sleep is still short of it; the rest is yielded away.
constexpr std::uint64_t YIELDED_NANOSECONDS = 200'000;

}  // namespace

std::uint64_t steady_nanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void sleep_nanoseconds(std::uint64_t nanoseconds) {
    const std::uint64_t end = steady_nanoseconds() + nanoseconds;
    if (nanoseconds > YIELDED_NANOSECONDS) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds - YIELDED_NANOSECONDS));
    }
    while (steady_nanoseconds() < end) {
        std::this_thread::yield();
    }
}

}  // namespace platform
