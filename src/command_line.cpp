// The two options every program answers, and the refusal of any other argument.
#include "command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace command_line {
namespace {

constexpr const char* USAGE =
    "Usage: animacoes [--help | --version]\n"
    "A menu of two animations, celestial bodies drifting and fireworks rising.\n"
    "Keys: 1 celestial bodies, 2 fireworks, Esc leave, F11 full screen.\n";

}  // namespace

Request read(int argc, const char* const* argv) {
    if (argc <= 1) {
        return {Request::run};
    }
    const std::string_view option = argv[1];
    const bool known = option == "--help" || option == "--version";
    if (argc == 2 && known) {
        return {option == "--help" ? Request::help : Request::version};
    }
    return {Request::refused, known ? argv[2] : argv[1]};
}

void answer(int argc, const char* const* argv) {
    const Request request = read(argc, argv);
    switch (request.kind) {
        case Request::run: return;
        case Request::help: std::fputs(USAGE, stdout); std::exit(EXIT_SUCCESS);
        case Request::version: std::printf("animacoes %s\n", ANIMACOES_VERSION); std::exit(EXIT_SUCCESS);
        case Request::refused:
            std::fprintf(stderr, "animacoes: unknown argument \"%s\" (try --help)\n", request.refused_argument);
            std::exit(2);
    }
}

}  // namespace command_line
