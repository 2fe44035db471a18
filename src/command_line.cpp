// The command line: the two options every program answers, the screensaver's options, and the
// refusal of any other argument.
#include "command_line.h"

#include "platform/system.h"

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

}  // namespace

const char* usage() {
    return "Usage: animacoes [--help | --version]\n"
           "       animacoes [--window-id ID | --root] [--animation celestial-bodies|fireworks]\n"
           "A menu of two animations, celestial bodies drifting and fireworks rising.\n"
           "Keys: 1 celestial bodies, 2 fireworks, Esc leave, F11 full screen.\n"
           "As a screensaver: --window-id ID draws in that window (0x... or decimal), --root (or\n"
           "-root) in $XSCREENSAVER_WINDOW or else the root window; no key is read, SIGTERM ends it.\n"
           "--animation starts that animation at once, without the menu.\n";
}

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
        case Request::help: std::fputs(usage(), stdout); std::exit(EXIT_SUCCESS);
        case Request::version: std::printf("animacoes %s\n", ANIMACOES_VERSION); std::exit(EXIT_SUCCESS);
        case Request::refused:
            platform::system::tell(
                ("animacoes: unknown argument \"" + std::string(request.refused_argument) + "\" (try --help)").c_str());
            std::exit(2);
    }
    return request;
}

}  // namespace command_line
