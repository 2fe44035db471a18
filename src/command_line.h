// The command line: the two options every program answers, the screensaver's options, and the
// refusal of any other argument.
#pragma once

#include "platform/doors.h"
#include "platform/message.h"
#include "platform/window_id.h"

#include <optional>
#include <string>
#include <string_view>

namespace command_line {

enum class Animation { celestial_bodies, fireworks };

// Where the program draws: in a window of its own, with the menu unless an animation is named;
// in another program's window, given by its id; in a screensaver's (its host's), the window
// that the system's screensaver names in the environment, else the system's default (the root
// window); or over the whole screen, as Windows shows a screensaver.
enum class Host { none, window, root, screen };

// Why an argument is refused: no option of the program's (or a word where none is taken); an
// option without its value; a value that is no window's id, or no animation's name; an option
// given twice; one after --help or --version, which stand alone.
enum class Refusal { unknown, missing_value, bad_window_id, bad_animation, repeated, after_lone_option };

// What the arguments ask for; for a refused request, the first argument refused and why.
struct Request {
    enum Kind { run, help, version, settings, refused } kind;
    const char* refused_argument = nullptr;
    Refusal refusal = Refusal::unknown;
    // The value refused in it: the argument itself, or a window's handle after /p: or /c:.
    std::string_view refused_value{};
    Host host = Host::none;
    unsigned long window_id = 0;
    // Named by --animation; the celestial bodies where none is and the program draws in a host's
    // window.
    std::optional<Animation> animation{};
    // -fps: the frames a second shown in a corner, as xscreensaver's hacks show theirs.
    bool frame_rate = false;
};

// What --help prints: the synopsis, the keys and every option.
const platform::Message& usage();

// A window's id as X writes it: hexadecimal after 0x, or decimal; nothing else, never 0, and at
// most 32 bits, as X's ids and the handles Windows passes between processes are.
using platform::window_id;

// Reads the arguments without acting on them: none is a run of the menu; --help or --version
// alone asks for that; --window-id ID, --root, --fps (each also with one dash, as xscreensaver
// writes its hacks' options) and --animation celestial-bodies|fireworks, each at most once and in
// any order, are a run; anything else is refused. --root with --window-id draws in the window
// named, as xscreensaver's preview asks: the explicit id wins.
// Where the system starts the program its own way (a screensaver's arguments), its door reads
// them first, and they are taken instead (see Door::own_start).
Request read(int argc, const char* const* argv, const platform::Door& system = platform::host_window_door());

// The line that tells a refused request's refusal: the argument, and why.
platform::Message refusal_line(const Request& request);

// A run returns what it asks for. --help prints a short usage and --version the version, on
// stdout, and end the process with status 0 before any window opens; the settings say there are
// none, and end it with 0 too; a refused request ends it with its refusal's line on stderr and
// status 2.
Request answer(int argc, const char* const* argv);

}  // namespace command_line
