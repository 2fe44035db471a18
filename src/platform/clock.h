// The clock that frame waits are measured on, and a sleep precise on it.
#pragma once

#include <cstdint>

namespace platform {

// Nanoseconds on a steady clock, and a wait of so many nanoseconds: the timers take these, and
// tests give them clocks of their own.
using Clock = std::uint64_t (*)();
using Delay = void (*)(std::uint64_t nanoseconds);

std::uint64_t steady_nanoseconds();

// Sleeps with the thread's timer slack at its least, in stages: a long sleep to 2 ms before the
// end, a short one to as close to it as the system's sleeps wake (system::closest_wake()), then
// yields the rest away. A long sleep alone wakes late by a tenth of a millisecond
// or more, often; a short one, much less. Where the system's sleep is one timer of its own, that
// timer instead (system::sleep_on_one_timer()).
void sleep_nanoseconds(std::uint64_t nanoseconds);

// The stages of that sleep, on a clock, a sleep and a yield of the caller's: each stage sleeps
// to its margin before the end unless the clock is past it already, then the yield is called
// until the end.
void sleep_in_stages(std::uint64_t nanoseconds, Clock now, Delay sleep, void (*yield)());

// The kernel's sleep alone, for waits that may end a little late: it spends no processor time.
void sleep_coarsely(std::uint64_t nanoseconds);

}  // namespace platform
