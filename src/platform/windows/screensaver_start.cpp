// Windows' way of starting a screensaver, read as the program's own request.
#include "platform/windows/screensaver_start.h"

#include "platform/window_id.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::windows {
namespace {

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

SystemStart refused(const char* argument, SystemStart::Refusal refusal, std::string_view value = {}) {
    SystemStart start{SystemStart::Kind::refused};
    start.refusal = refusal;
    start.refused_argument = argument;
    start.refused_value = value.empty() ? std::string_view(argument) : value;
    return start;
}

}  // namespace

// A letter, and for /p (and /c, which may have it) a window's handle, after a colon or as the next
// argument.
std::optional<SystemStart> screensaver_start(int argc, const char* const* argv) {
    if (argc < 1 || !named_as_screensaver(argv[0])) {
        return std::nullopt;
    }
    if (argc <= 1) {
        return SystemStart{SystemStart::Kind::settings};
    }
    const char letter = screensaver_letter(argv[1]);
    const bool attached = std::string_view(argv[1]).size() > 2;
    const char* handle = attached ? argv[1] + 3 : (argc > 2 && letter != 's' ? argv[2] : nullptr);
    const int taken = handle && !attached ? 3 : 2;
    if (letter != 's' && letter != 'p' && letter != 'c') {
        return refused(argv[1], SystemStart::Refusal::unknown);
    }
    if (letter == 's' && attached) {
        return refused(argv[1], SystemStart::Refusal::unknown);
    }
    if (letter == 'p' && !handle) {
        return refused(argv[1], SystemStart::Refusal::missing_value);
    }
    const std::optional<unsigned long> id = handle ? window_id(handle) : std::nullopt;
    if (handle && !id) {
        return refused(attached ? argv[1] : handle, SystemStart::Refusal::bad_window_id, handle);
    }
    if (argc > taken) {
        return refused(argv[taken], SystemStart::Refusal::unknown);
    }
    SystemStart start{letter == 'c' ? SystemStart::Kind::settings : SystemStart::Kind::run};
    start.over_the_screen = letter == 's';
    if (letter == 'p') {
        start.window = *id;
    }
    return start;
}

// Windows' own forms: the screensaver's letters, which Windows gives the .scr; nothing of X's
// windows or of POSIX signals. A message box wraps its lines itself: each paragraph is one line.
const Message& screensaver_usage() {
    static const Message text{
        "Usage: animacoes [--help | --version]\n"
        "       animacoes [--animation celestial-bodies|fireworks]\n"
        "       animacoes.scr [/s | /p HWND | /c]\n"
        "A menu of two animations, celestial bodies drifting and fireworks rising.\n"
        "Keys: 1 celestial bodies, 2 fireworks, Esc leave, F11 full screen.\n"
        "--animation starts that animation at once, without the menu.\n"
        "As a screensaver, animacoes.scr: /s shows the celestial bodies over the whole screen\n"
        "until a key, a button or a move of the mouse; /p HWND draws them inside that window;\n"
        "/c, or no argument, says that there is nothing to set.\n",
        "Uso:\n"
        "animacoes [--help | --version]\n"
        "animacoes [--animation celestial-bodies|fireworks]\n"
        "animacoes.scr [/s | /p HWND | /c]\n"
        "\n"
        "Um menu de duas animações: astros celestes à deriva e fogos de artifício subindo.\n"
        "\n"
        "Teclas: 1 astros celestes, 2 fogos de artifício, Esc sai, F11 tela cheia.\n"
        "\n"
        "--animation inicia essa animação de imediato, sem o menu.\n"
        "\n"
        "Como proteção de tela, animacoes.scr: /s mostra os astros celestes na tela inteira até uma tecla, um "
        "botão ou um movimento do mouse; /p HWND os desenha dentro dessa janela; /c, ou nenhum argumento, diz "
        "que não há nada a configurar.\n"};
    return text;
}

}  // namespace platform::windows
