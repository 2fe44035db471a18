// Linux's ways: the words on stderr, and the sleeps sharpened by the least timer slack.
#include "platform/system.h"

#include <sys/prctl.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace platform::system {

void start_process() {}

// The lines are English, as a terminal's are.
void tell(const Message& line) { std::fprintf(stderr, "%s\n", line.english.c_str()); }

void inform(const Message& line) { std::printf("%s\n", line.english.c_str()); }

void answer(const Message& text) { std::fputs(text.english.c_str(), stdout); }

void refuse(const Message& line, const Message&) { std::fprintf(stderr, "%s (try --help)\n", line.english.c_str()); }

// The kernel lets a sleep end late by the thread's timer slack, 50 µs unless set; at its least,
// 1 ns, it adds nothing to the timer's own lateness.
void sharpen_sleeps() { prctl(PR_SET_TIMERSLACK, 1UL); }

void sleep(std::uint64_t nanoseconds) { std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds)); }

// A short sleep at the least timer slack wakes a few tens of microseconds late (docs/performance.md,
// the frame wait).
std::uint64_t closest_wake() { return 60'000; }

bool sleep_on_one_timer(std::uint64_t) { return false; }

bool executable_gives_icon() { return false; }

}  // namespace platform::system
