// The command line: the two options every program answers, the screensaver's options, and the
// refusal of any other argument.
#include "command_line.h"

#include "platform/doors.h"
#include "platform/system.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace command_line {
namespace {

std::optional<Animation> animation_named(std::string_view name) {
    if (name == "celestial-bodies") {
        return Animation::celestial_bodies;
    }
    if (name == "fireworks") {
        return Animation::fireworks;
    }
    return std::nullopt;
}

// Whether the program runs under a screensaver's name: Windows starts NAME.scr.
bool named_as_screensaver(std::string_view program) {
    constexpr std::string_view SUFFIX = ".scr";
    if (program.size() < SUFFIX.size()) {
        return false;
    }
    const std::string_view end = program.substr(program.size() - SUFFIX.size());
    return std::equal(end.begin(), end.end(), SUFFIX.begin(), SUFFIX.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A screensaver argument's letter, or 0: /s, -S, /p:123 give s, s and p.
char screensaver_letter(std::string_view argument) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-') ||
        (argument.size() > 2 && argument[2] != ':')) {
        return 0;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(argument[1])));
}

Request refused(const char* argument, Refusal refusal, std::string_view value = {}) {
    Request request{Request::refused, argument, refusal};
    request.refused_value = value.empty() ? std::string_view(argument) : value;
    return request;
}

// Windows' arguments to a screensaver: a letter, and for /p (and /c, which may have it) a window's
// handle, after a colon or as the next argument.
Request read_as_screensaver(int argc, const char* const* argv) {
    if (argc <= 1) {
        return {Request::settings};
    }
    const char letter = screensaver_letter(argv[1]);
    const bool attached = std::string_view(argv[1]).size() > 2;
    const char* handle = attached ? argv[1] + 3 : (argc > 2 && letter != 's' ? argv[2] : nullptr);
    const int taken = handle && !attached ? 3 : 2;
    if (letter != 's' && letter != 'p' && letter != 'c') {
        return refused(argv[1], Refusal::unknown);
    }
    if (letter == 's' && attached) {
        return refused(argv[1], Refusal::unknown);
    }
    if (letter == 'p' && !handle) {
        return refused(argv[1], Refusal::missing_value);
    }
    const std::optional<unsigned long> id = handle ? window_id(handle) : std::nullopt;
    if (handle && !id) {
        return refused(attached ? argv[1] : handle, Refusal::bad_window_id, handle);
    }
    if (argc > taken) {
        return refused(argv[taken], Refusal::unknown);
    }
    Request request{letter == 'c' ? Request::settings : Request::run};
    if (letter == 's') {
        request.host = Host::screen;
    } else if (letter == 'p') {
        request.host = Host::window;
        request.window_id = *id;
    }
    return request;
}

// The options of a run, each spelt with two dashes or, as xscreensaver writes its hacks'
// options, one.
enum RunOption { window_id_option, root_option, animation_option, frame_rate_option, no_run_option };

RunOption run_option(std::string_view argument) {
    if (argument.starts_with("--")) {
        argument.remove_prefix(2);
    } else if (argument.starts_with("-")) {
        argument.remove_prefix(1);
    } else {
        return no_run_option;
    }
    constexpr std::string_view NAMES[] = {"window-id", "root", "animation", "fps"};
    const auto* found = std::find(std::begin(NAMES), std::end(NAMES), argument);
    return static_cast<RunOption>(found - std::begin(NAMES));
}

std::string quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

}  // namespace

// Windows' own forms: the screensaver's letters, which Windows gives the .scr; nothing of X's
// windows or of POSIX signals.
#ifdef _WIN32
const char* usage() {
    return "Usage: animacoes [--help | --version]\n"
           "       animacoes [--animation celestial-bodies|fireworks]\n"
           "       animacoes.scr [/s | /p HWND | /c]\n"
           "A menu of two animations, celestial bodies drifting and fireworks rising.\n"
           "Keys: 1 celestial bodies, 2 fireworks, Esc leave, F11 full screen.\n"
           "--animation starts that animation at once, without the menu.\n"
           "As a screensaver, animacoes.scr: /s shows the celestial bodies over the whole screen\n"
           "until a key, a button or a move of the mouse; /p HWND draws them inside that window;\n"
           "/c, or no argument, says that there is nothing to set.\n";
}
#else
// --root's window is named in the variable of the system's screensaver.
const char* usage() {
    const char* variable = platform::host_window_door().screensaver_window_variable();
    static const std::string text =
        std::string(
            "Usage: animacoes [--help | --version]\n"
            "       animacoes [--window-id ID] [--root] [--animation celestial-bodies|fireworks] [--fps]\n"
            "A menu of two animations, celestial bodies drifting and fireworks rising.\n"
            "Keys: 1 celestial bodies, 2 fireworks, Esc leave, F11 full screen.\n"
            "As a screensaver: --window-id ID draws in that window (0x... or decimal), --root in\n") +
        (variable ? std::string(1, '$').append(variable).append(" or else ") : std::string()) +
        "the root window (an id given wins); no key is read, SIGTERM\n"
        "ends it. --fps shows the frames a second in a corner.\n"
        "--animation starts that animation at once, without the menu.\n"
        "All but --help and --version may be written with one dash, as xscreensaver writes them.\n";
    return text.c_str();
}
#endif

std::optional<unsigned long> window_id(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    constexpr unsigned long LARGEST = 0xffff'ffff;
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || id == 0 || id > LARGEST) {
        return std::nullopt;
    }
    return id;
}

Request read(int argc, const char* const* argv) {
    if (argc >= 1 && named_as_screensaver(argv[0])) {
        return read_as_screensaver(argc, argv);
    }
    if (argc <= 1) {
        return {Request::run};
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "--version") {
            return argc == 2 ? Request{argument == "--help" ? Request::help : Request::version}
                             : refused(argv[i], Refusal::after_lone_option);
        }
    }
    Request request{Request::run};
    bool given[no_run_option] = {};
    std::optional<unsigned long> window;
    bool root = false;
    for (int i = 1; i < argc; ++i) {
        const RunOption option = run_option(argv[i]);
        if (option == no_run_option) {
            return refused(argv[i], Refusal::unknown);
        }
        if (given[option]) {
            return refused(argv[i], Refusal::repeated);
        }
        given[option] = true;
        const bool takes_value = option == window_id_option || option == animation_option;
        if (takes_value && i + 1 == argc) {
            return refused(argv[i], Refusal::missing_value);
        }
        if (option == window_id_option) {
            window = window_id(argv[++i]);
            if (!window) {
                return refused(argv[i], Refusal::bad_window_id);
            }
        } else if (option == animation_option) {
            request.animation = animation_named(argv[++i]);
            if (!request.animation) {
                return refused(argv[i], Refusal::bad_animation);
            }
        } else if (option == root_option) {
            root = true;
        } else {
            request.frame_rate = true;
        }
    }
    if (window) {
        request.host = Host::window;
        request.window_id = *window;
    } else if (root) {
        request.host = Host::root;
    }
    return request;
}

std::string refusal_line(const Request& request) {
    const std::string argument = quoted(request.refused_argument);
    const std::string value = quoted(request.refused_value);
    switch (request.refusal) {
        case Refusal::unknown: return "animacoes: unknown argument " + argument;
        case Refusal::missing_value: return "animacoes: " + argument + " needs a value";
        case Refusal::bad_window_id:
            return "animacoes: " + value +
                   " is not a window id: 0x and hexadecimal digits, or decimal, 32 bits at most";
        case Refusal::bad_animation:
            return "animacoes: " + value + " is not an animation: celestial-bodies or fireworks";
        case Refusal::repeated: return "animacoes: " + argument + " repeats an option already given";
        case Refusal::after_lone_option: return "animacoes: " + argument + " takes no other argument";
    }
    return "animacoes: unknown argument " + argument;
}

Request answer(int argc, const char* const* argv) {
    const Request request = read(argc, argv);
    switch (request.kind) {
        case Request::run: break;
        case Request::help: platform::system::answer(usage()); std::exit(EXIT_SUCCESS);
        case Request::version:
            platform::system::answer((std::string("animacoes ") + ANIMACOES_VERSION + "\n").c_str());
            std::exit(EXIT_SUCCESS);
        case Request::settings:
            platform::system::inform("animacoes has nothing to set: as a screensaver it shows the celestial bodies.");
            std::exit(EXIT_SUCCESS);
        case Request::refused: platform::system::refuse(refusal_line(request).c_str(), usage()); std::exit(2);
    }
    return request;
}

}  // namespace command_line
