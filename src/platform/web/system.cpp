// The browser's ways: the words on the page's console, and sleeps on the browser's timers.
#include "platform/system.h"

#include <emscripten.h>

#include <cstdio>

namespace platform::system {

// The page's start is split into tasks, each short enough not to hold the browser's main thread
// for long: the WebAssembly's instantiation ends its own, and the program's start-up begins in
// the next (docs/performance.md, the page's start).
void start_process() { emscripten_sleep(0); }

// The page shows the program's last line on stderr if it fails to start. The lines are English, as
// a terminal's are.
void tell(const Message& line) { std::fprintf(stderr, "%s\n", line.english.c_str()); }

void inform(const Message& line) { std::printf("%s\n", line.english.c_str()); }

void answer(const Message& text) { std::fputs(text.english.c_str(), stdout); }

void refuse(const Message& line, const Message&) { std::fprintf(stderr, "%s\n", line.english.c_str()); }

void sharpen_sleeps() {}

// The program's stack is set aside while the browser runs its timers, paints the canvas and hears
// the keys (Asyncify). A sleep is of whole milliseconds, rounded up: a wait of less than one still
// gives the browser its turn, where a sleep of none would spin until the wait's end.
void sleep(std::uint64_t nanoseconds) {
    if (const std::uint64_t milliseconds = (nanoseconds + 999'999) / 1'000'000; milliseconds > 0) {
        emscripten_sleep(static_cast<unsigned>(milliseconds));
    }
}

// The browser's timers have whole milliseconds, and one set from another timer's callback fires
// 4 ms on at the soonest, so the stages of a precise sleep would end late: the frame wait is one
// timer instead (below), and no stage asks how close a sleep wakes.
std::uint64_t closest_wake() { return 1'000'000; }

// One timer of the wait's whole milliseconds, rounded down, which the timer's own lateness makes up
// (docs/performance.md, the page's frame wait).
bool sleep_on_one_timer(std::uint64_t nanoseconds) {
    if (const std::uint64_t milliseconds = nanoseconds / 1'000'000; milliseconds > 0) {
        emscripten_sleep(static_cast<unsigned>(milliseconds));
    }
    return true;
}

bool executable_gives_icon() { return false; }

}  // namespace platform::system
