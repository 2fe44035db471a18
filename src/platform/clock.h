// The clock that frame waits are measured on, and a sleep precise on it.
#pragma once

#include <cstdint>

namespace platform {

// Nanoseconds on a steady clock, and a wait of so many nanoseconds: the timers take these, and
// tests give them clocks of their own.
using Clock = std::uint64_t (*)();
using Delay = void (*)(std::uint64_t nanoseconds);

std::uint64_t steady_nanoseconds();

// Sleeps with the thread's timer slack at its least, then yields for the last 200 µs: a sleep
// alone wakes up to a few tenths of a millisecond late, often.
void sleep_nanoseconds(std::uint64_t nanoseconds);

// The kernel's sleep alone, for waits that may end a little late: it spends no processor time.
void sleep_coarsely(std::uint64_t nanoseconds);

}  // namespace platform
