// The command line: the two options every program answers, the screensaver's options, and the
// refusal of any other argument.
#include "command_line.h"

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
        return {Request::refused, argv[1]};
    }
    if ((letter == 's' && attached) || (letter == 'p' && !handle)) {
        return {Request::refused, argv[1]};
    }
    const std::optional<unsigned long> id = handle ? window_id(handle) : std::nullopt;
    if (handle && !id) {
        return {Request::refused, attached ? argv[1] : handle};
    }
    if (argc > taken) {
        return {Request::refused, argv[taken]};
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
const char* usage() {
    return "Usage: animacoes [--help | --version]\n"
           "       animacoes [--window-id ID | --root] [--animation celestial-bodies|fireworks]\n"
           "A menu of two animations, celestial bodies drifting and fireworks rising.\n"
           "Keys: 1 celestial bodies, 2 fireworks, Esc leave, F11 full screen.\n"
           "As a screensaver: --window-id ID draws in that window (0x... or decimal), --root (or\n"
           "-root) in $XSCREENSAVER_WINDOW or else the root window; no key is read, SIGTERM ends it.\n"
           "--animation starts that animation at once, without the menu.\n";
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
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || id == 0) {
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
    const std::string_view first = argv[1];
    if (first == "--help" || first == "--version") {
        if (argc == 2) {
            return {first == "--help" ? Request::help : Request::version};
        }
        return {Request::refused, argv[2]};
    }
    Request request{Request::run};
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool takes_value = option == "--window-id" || option == "--animation";
        if (takes_value && i + 1 == argc) {
            return {Request::refused, argv[i]};
        }
        if (option == "--window-id" && request.host == Host::none) {
            const std::optional<unsigned long> id = window_id(argv[++i]);
            if (!id) {
                return {Request::refused, argv[i]};
            }
            request.host = Host::window;
            request.window_id = *id;
        } else if ((option == "--root" || option == "-root") && request.host == Host::none) {
            request.host = Host::root;
        } else if (option == "--animation" && !request.animation) {
            request.animation = animation_named(argv[++i]);
            if (!request.animation) {
                return {Request::refused, argv[i]};
            }
        } else {
            return {Request::refused, argv[i]};
        }
    }
    return request;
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
        case Request::refused:
            platform::system::refuse(
                ("animacoes: unknown argument \"" + std::string(request.refused_argument) + "\"").c_str(), usage());
            std::exit(2);
    }
    return request;
}

}  // namespace command_line
