// The browser's ways: the words on the page's console, and sleeps that give the browser its turn.
#include "platform/system.h"

#include <emscripten.h>

#include <cstdio>

namespace platform::system {

void start_process() {}

// The page shows the program's last line on stderr if it fails to start.
void tell(const char* line) { std::fprintf(stderr, "%s\n", line); }

void inform(const char* line) { std::printf("%s\n", line); }

void answer(const char* text) { std::fputs(text, stdout); }

void refuse(const char* line, const char*) { std::fprintf(stderr, "%s\n", line); }

void sharpen_sleeps() {}

// The program's stack is set aside while the browser runs its timer, paints the canvas and hears
// the keys (Asyncify); a sleep of whole milliseconds, never past the time asked.
void sleep(std::uint64_t nanoseconds) {
    if (const std::uint64_t milliseconds = nanoseconds / 1'000'000; milliseconds > 0) {
        emscripten_sleep(static_cast<unsigned>(milliseconds));
    }
}

// A browser's timer set from another timer's callback fires 4 ms on at the soonest: the last
// moments of a wait are waited out rather than slept past.
std::uint64_t closest_wake() { return 4'500'000; }

bool executable_gives_icon() { return false; }

}  // namespace platform::system
