// The command line: the two options every program answers, the screensaver's options, and the
// refusal of any other argument.
#include "command_line.h"

#include "platform/doors.h"
#include "platform/system.h"

#include <algorithm>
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

Request refused(const char* argument, Refusal refusal) {
    Request request{Request::refused, argument, refusal};
    request.refused_value = argument;
    return request;
}

// The system's own start in the program's terms.
Request request_of(const platform::SystemStart& start) {
    switch (start.kind) {
        case platform::SystemStart::Kind::settings: return {Request::settings};
        case platform::SystemStart::Kind::refused: {
            constexpr Refusal REFUSALS[] = {Refusal::unknown, Refusal::missing_value, Refusal::bad_window_id};
            Request request{Request::refused, start.refused_argument, REFUSALS[static_cast<int>(start.refusal)]};
            request.refused_value = start.refused_value;
            return request;
        }
        case platform::SystemStart::Kind::run: break;
    }
    Request request{Request::run};
    if (start.over_the_screen) {
        request.host = Host::screen;
    } else if (start.window != 0) {
        request.host = Host::window;
        request.window_id = start.window;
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

}  // namespace

// --root's window is named in the variable of the system's screensaver; a system that starts the
// program its own way too says so in its own usage. In a message box, which wraps its lines itself,
// each paragraph is one line.
const platform::Message& usage() {
    if (const platform::Message* own = platform::host_window_door().own_usage()) {
        return *own;
    }
    const char* variable = platform::host_window_door().screensaver_window_variable();
    const std::string named = variable ? std::string(1, '$').append(variable) : std::string();
    static const platform::Message text{
        std::string("Usage: animacoes [--help | --version]\n"
                    "       animacoes [--window-id ID] [--root] [--animation celestial-bodies|fireworks] [--fps]\n"
                    "A menu of two animations, celestial bodies drifting and fireworks rising.\n"
                    "Keys: 1 celestial bodies, 2 fireworks, Esc leave, F11 full screen.\n"
                    "As a screensaver: --window-id ID draws in that window (0x... or decimal), --root in\n") +
            (variable ? named + " or else " : std::string()) +
            "the root window (an id given wins); no key is read, SIGTERM\n"
            "ends it. --fps shows the frames a second in a corner.\n"
            "--animation starts that animation at once, without the menu.\n"
            "All but --help and --version may be written with one dash, as xscreensaver writes them.\n",
        std::string("Uso:\n"
                    "animacoes [--help | --version]\n"
                    "animacoes [--window-id ID] [--root] [--animation celestial-bodies|fireworks] [--fps]\n"
                    "\n"
                    "Um menu de duas animações: astros celestes à deriva e fogos de artifício subindo.\n"
                    "\n"
                    "Teclas: 1 astros celestes, 2 fogos de artifício, Esc sai, F11 tela cheia.\n"
                    "\n"
                    "Como proteção de tela: --window-id ID desenha nessa janela (0x... ou decimal), --root em ") +
            (variable ? named + " ou senão " : std::string()) +
            "a janela raiz (um id dado prevalece); nenhuma tecla é lida, SIGTERM a encerra. --fps mostra os "
            "quadros por segundo num canto.\n"
            "\n"
            "--animation inicia essa animação de imediato, sem o menu.\n"
            "\n"
            "Todas as opções, menos --help e --version, podem ser escritas com um só traço, como o xscreensaver as "
            "escreve.\n"};
    return text;
}

Request read(int argc, const char* const* argv, const platform::Door& system) {
    if (const std::optional<platform::SystemStart> start = system.own_start(argc, argv)) {
        return request_of(*start);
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

platform::Message refusal_line(const Request& request) {
    const std::string argument = platform::quoted(request.refused_argument);
    const std::string value = platform::quoted(request.refused_value);
    switch (request.refusal) {
        // An argument that is no option's, below.
        case Refusal::unknown: break;
        case Refusal::missing_value:
            return {"animacoes: " + argument + " needs a value", "A opção " + argument + " pede um valor"};
        case Refusal::bad_window_id:
            return {
                "animacoes: " + value + " is not a window id: 0x and hexadecimal digits, or decimal, 32 bits at most",
                value + " não é o id de uma janela: 0x e dígitos hexadecimais, ou decimal, de 32 bits no máximo"};
        case Refusal::bad_animation:
            return {"animacoes: " + value + " is not an animation: celestial-bodies or fireworks",
                    value + " não é uma animação: celestial-bodies ou fireworks"};
        case Refusal::repeated:
            return {"animacoes: " + argument + " repeats an option already given",
                    "A opção " + argument + " repete uma opção já dada"};
        case Refusal::after_lone_option:
            return {"animacoes: " + argument + " takes no other argument",
                    "A opção " + argument + " não aceita outro argumento"};
    }
    return {"animacoes: unknown argument " + argument, "Argumento desconhecido: " + argument};
}

Request answer(int argc, const char* const* argv) {
    const Request request = read(argc, argv);
    switch (request.kind) {
        case Request::run: break;
        case Request::help: platform::system::answer(usage()); std::exit(EXIT_SUCCESS);
        case Request::version:
            platform::system::answer({std::string("animacoes ") + ANIMACOES_VERSION + "\n",
                                      std::string("Animações, versão ") + ANIMACOES_VERSION});
            std::exit(EXIT_SUCCESS);
        case Request::settings:
            platform::system::inform({"animacoes has nothing to set: as a screensaver it shows the celestial bodies.",
                                      "Não há nada a configurar: como proteção de tela, o programa mostra os astros "
                                      "celestes."});
            std::exit(EXIT_SUCCESS);
        case Request::refused: platform::system::refuse(refusal_line(request), usage()); std::exit(2);
    }
    return request;
}

}  // namespace command_line
