// The command line: the two options every program answers, the screensaver's options, and the
// refusal of any other argument.
#pragma once

#include <optional>
#include <string_view>

namespace command_line {

enum class Animation { celestial_bodies, fireworks };

// Where the program draws: in a window of its own, with the menu unless an animation is named;
// in another program's window, given by its id; in a screensaver's (its host's), the window
// that $XSCREENSAVER_WINDOW names, else the root window; or over the whole screen, as Windows
// shows a screensaver.
enum class Host { none, window, root, screen };

// What the arguments ask for; for a refused request, the first argument refused.
struct Request {
    enum Kind { run, help, version, settings, refused } kind;
    const char* refused_argument = nullptr;
    Host host = Host::none;
    unsigned long window_id = 0;
    // Named by --animation; the celestial bodies where none is and the program draws in a host's
    // window.
    std::optional<Animation> animation{};
};

// What --help prints: the synopsis, the keys and every option.
const char* usage();

// A window's id as X writes it: hexadecimal after 0x, or decimal; nothing else, and never 0.
std::optional<unsigned long> window_id(std::string_view text);

// Reads the arguments without acting on them: none is a run of the menu; --help or --version
// alone asks for that; --window-id ID or --root (-root, as xscreensaver's older releases write
// it), each at most once and not both, and --animation celestial-bodies|fireworks, in any order,
// are a run; anything else is refused.
// Named animacoes.scr, the program takes Windows' screensaver arguments instead (the letter of
// either case, after / or -): /s the whole screen, /p HWND (or /p:HWND) inside that window, and
// /c (or /c:HWND), or none, the settings.
Request read(int argc, const char* const* argv);

// A run returns what it asks for. --help prints a short usage and --version the version, on
// stdout, and end the process with status 0 before any window opens; the settings say there are
// none, and end it with 0 too; any other argument ends it with one line on stderr and status 2.
Request answer(int argc, const char* const* argv);

}  // namespace command_line
