// What the program says to its user, in both the languages it speaks; each system's words
// (system.h) choose the one that its user reads there.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// One thing said: in English, as the program's lines are on a console, and in Portuguese, the
// menu's language, for a window of its own that holds the words (a message box).
struct Message {
    std::string english;
    std::string portuguese;
};

// A name or an argument as a message shows it, between double quotes.
inline std::string quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

}  // namespace platform
