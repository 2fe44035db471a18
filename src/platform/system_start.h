// What a system's own way of starting the program asks, in the program's terms: a door reads it
// from the arguments before the program's own options are read.
#pragma once

#include <string_view>

namespace platform {

struct SystemStart {
    // A run, the settings (the program has none), or a refusal of the arguments.
    enum class Kind { run, settings, refused } kind = Kind::run;
    // Where a run draws: over the whole screen as a screensaver, or in the window named (0: none).
    bool over_the_screen = false;
    unsigned long window = 0;
    // Why a start is refused: an argument the system's way has not, one that lacks its value, or a
    // value that names no window; the argument and the value refused in it.
    enum class Refusal { unknown, missing_value, bad_window_id } refusal = Refusal::unknown;
    const char* refused_argument = nullptr;
    std::string_view refused_value{};
};

}  // namespace platform
