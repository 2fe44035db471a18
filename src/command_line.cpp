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

void answer(int argc, const char* const* argv) {
    if (argc <= 1) {
        return;
    }
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--help") {
        std::fputs(USAGE, stdout);
        std::exit(EXIT_SUCCESS);
    }
    if (argc == 2 && option == "--version") {
        std::printf("animacoes %s\n", ANIMACOES_VERSION);
        std::exit(EXIT_SUCCESS);
    }
    const char* unknown = option == "--help" || option == "--version" ? argv[2] : argv[1];
    std::fprintf(stderr, "animacoes: unknown argument \"%s\" (try --help)\n", unknown);
    std::exit(2);
}

}  // namespace command_line
