// The command line: what each set of arguments asks for, and the answers given before any window opens.
#include "command_line.h"
#include "platform/windows/screensaver_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using command_line::Animation;
using command_line::Host;
using command_line::Request;

// Windows' door as the command line sees it: the screensaver's start, read by Windows' own reader,
// which builds anywhere.
class WindowsStart final : public platform::Door {
public:
    std::optional<platform::SystemStart> own_start(int argc, const char* const* argv) const override {
        return platform::windows::screensaver_start(argc, argv);
    }
};

// The door the arguments are read with: the system's of this build, or Windows' where the program
// is named as its screensaver.
const platform::Door& system_of(const char* program) {
    static const WindowsStart windows;
    const std::string_view name = program;
    return name.ends_with(".scr") || name.ends_with(".SCR") || name.ends_with(".exe")
               ? static_cast<const platform::Door&>(windows)
               : platform::host_window_door();
}

TEST(CommandLine, WindowIdsAreHexadecimalAfter0xOrDecimalAndNeverZero) {
    const struct {
        const char* text;
        std::optional<unsigned long> id;
    } cases[] = {
        {"0x2a00007", 0x2a00007},
        {"0X2A", 0x2a},
        {"44040199", 44040199},
        {"0x", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"0x0", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"12ab", std::nullopt},
        {"0xg1", std::nullopt},
        {" 12", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        // X's ids, and the handles Windows passes to another process, have 32 bits: a longer one
        // cut to them would name another program's window.
        {"0xffffffff", 0xffffffff},
        {"4294967295", 4294967295},
        {"0x100200000", std::nullopt},
        {"4294967296", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(command_line::window_id(c.text), c.id) << '"' << c.text << '"';
    }
}

// What a command line asks for, or the argument it refuses.
struct Case {
    std::vector<const char*> arguments;
    Request::Kind kind;
    Host host;
    unsigned long window_id;
    std::optional<Animation> animation;
    const char* refused;
    bool frame_rate = false;
};

void expect_read(const char* program, const Case& c) {
    std::vector<const char*> argv{program};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string told = program;
    for (const char* argument : c.arguments) {
        told += std::string(" ") + argument;
    }
    const Request request = command_line::read(static_cast<int>(argv.size()), argv.data(), system_of(program));
    EXPECT_EQ(request.kind, c.kind) << told;
    if (c.kind == Request::refused) {
        EXPECT_STREQ(request.refused_argument, c.refused) << told;
        return;
    }
    EXPECT_EQ(request.host, c.host) << told;
    EXPECT_EQ(request.window_id, c.window_id) << told;
    EXPECT_EQ(request.animation, c.animation) << told;
    EXPECT_EQ(request.frame_rate, c.frame_rate) << told;
}

TEST(CommandLine, ReadsTheScreensaversOptionsInAnyOrderAndRefusesTheFirstArgumentItCannotTake) {
    const Case cases[] = {
        {{}, Request::run, Host::none, 0, std::nullopt, nullptr},
        {{"--window-id", "0x1e00004"}, Request::run, Host::window, 0x1e00004, std::nullopt, nullptr},
        {{"--root"}, Request::run, Host::root, 0, std::nullopt, nullptr},
        {{"-root"}, Request::run, Host::root, 0, std::nullopt, nullptr},
        {{"--animation", "fireworks", "--root"}, Request::run, Host::root, 0, Animation::fireworks, nullptr},
        {{"--root", "--animation", "celestial-bodies"},
         Request::run,
         Host::root,
         0,
         Animation::celestial_bodies,
         nullptr},
        {{"--animation", "fireworks"}, Request::run, Host::none, 0, Animation::fireworks, nullptr},
        {{"--window-id", "12", "--animation", "fireworks"},
         Request::run,
         Host::window,
         12,
         Animation::fireworks,
         nullptr},
        // As xscreensaver's hacks take them, and as its preview adds the window to the programs
        // line's --root: the id given wins, in either order.
        {{"--root", "--window-id", "7"}, Request::run, Host::window, 7, std::nullopt, nullptr},
        {{"--window-id", "0x8009d5", "--root"}, Request::run, Host::window, 0x8009d5, std::nullopt, nullptr},
        {{"-root", "-window-id", "0x8009d5"}, Request::run, Host::window, 0x8009d5, std::nullopt, nullptr},
        {{"-root", "-fps"}, Request::run, Host::root, 0, std::nullopt, nullptr, true},
        {{"--fps"}, Request::run, Host::none, 0, std::nullopt, nullptr, true},
        {{"-animation", "fireworks", "-root", "-fps", "-window-id", "9"},
         Request::run,
         Host::window,
         9,
         Animation::fireworks,
         nullptr,
         true},
        {{"--help"}, Request::help, Host::none, 0, std::nullopt, nullptr},
        {{"--window-id", "0xzz"}, Request::refused, Host::none, 0, std::nullopt, "0xzz"},
        {{"--window-id", "0x100200000"}, Request::refused, Host::none, 0, std::nullopt, "0x100200000"},
        {{"--window-id"}, Request::refused, Host::none, 0, std::nullopt, "--window-id"},
        {{"--root", "-root"}, Request::refused, Host::none, 0, std::nullopt, "-root"},
        {{"-fps", "--fps"}, Request::refused, Host::none, 0, std::nullopt, "--fps"},
        {{"--window-id", "7", "-window-id", "8"}, Request::refused, Host::none, 0, std::nullopt, "-window-id"},
        {{"--animation", "stars"}, Request::refused, Host::none, 0, std::nullopt, "stars"},
        {{"--animation", "fireworks", "--animation", "fireworks"},
         Request::refused,
         Host::none,
         0,
         std::nullopt,
         "--animation"},
        {{"--root", "--help"}, Request::refused, Host::none, 0, std::nullopt, "--help"},
        {{"--help", "--root"}, Request::refused, Host::none, 0, std::nullopt, "--help"},
        {{"--root", "extra"}, Request::refused, Host::none, 0, std::nullopt, "extra"},
        {{"---root"}, Request::refused, Host::none, 0, std::nullopt, "---root"},
        {{"-"}, Request::refused, Host::none, 0, std::nullopt, "-"},
        {{"-help"}, Request::refused, Host::none, 0, std::nullopt, "-help"},
    };
    for (const Case& c : cases) {
        expect_read("animacoes", c);
    }
}

TEST(CommandLine, NamedAsAScreensaverItReadsWindowsArgumentsForOneAndRefusesAnyOther) {
    const struct {
        const char* program;
        Case reading;
    } cases[] = {
        {"C:\\Windows\\animacoes.scr", {{"/s"}, Request::run, Host::screen, 0, std::nullopt, nullptr}},
        {"animacoes.SCR", {{"/S"}, Request::run, Host::screen, 0, std::nullopt, nullptr}},
        {"animacoes.scr", {{"-s"}, Request::run, Host::screen, 0, std::nullopt, nullptr}},
        {"animacoes.scr", {{"/p", "65552"}, Request::run, Host::window, 65552, std::nullopt, nullptr}},
        {"animacoes.scr", {{"/P:65552"}, Request::run, Host::window, 65552, std::nullopt, nullptr}},
        {"animacoes.scr", {{}, Request::settings, Host::none, 0, std::nullopt, nullptr}},
        {"animacoes.scr", {{"/c"}, Request::settings, Host::none, 0, std::nullopt, nullptr}},
        {"animacoes.scr", {{"/c:65552"}, Request::settings, Host::none, 0, std::nullopt, nullptr}},
        {"animacoes.scr", {{"/c", "65552"}, Request::settings, Host::none, 0, std::nullopt, nullptr}},
        {"animacoes.scr", {{"/p"}, Request::refused, Host::none, 0, std::nullopt, "/p"}},
        {"animacoes.scr", {{"/p", "0"}, Request::refused, Host::none, 0, std::nullopt, "0"}},
        {"animacoes.scr", {{"/p:x"}, Request::refused, Host::none, 0, std::nullopt, "/p:x"}},
        {"animacoes.scr", {{"/s:1"}, Request::refused, Host::none, 0, std::nullopt, "/s:1"}},
        {"animacoes.scr", {{"/s", "extra"}, Request::refused, Host::none, 0, std::nullopt, "extra"}},
        {"animacoes.scr", {{"/p", "7", "extra"}, Request::refused, Host::none, 0, std::nullopt, "extra"}},
        {"animacoes.scr", {{"/a"}, Request::refused, Host::none, 0, std::nullopt, "/a"}},
        {"animacoes.scr", {{"/sx"}, Request::refused, Host::none, 0, std::nullopt, "/sx"}},
        {"animacoes.scr", {{"--root"}, Request::refused, Host::none, 0, std::nullopt, "--root"}},
        // Under its own name the program takes none of them.
        {"animacoes.exe", {{"/s"}, Request::refused, Host::none, 0, std::nullopt, "/s"}},
        {"animacoes", {{}, Request::run, Host::none, 0, std::nullopt, nullptr}},
    };
    for (const auto& c : cases) {
        expect_read(c.program, c.reading);
    }
}

// "unknown argument" is said of an argument that is no option; a bad value is named as such. In
// either language.
TEST(CommandLine, ARefusalSaysWhatIsWrongWithTheArgumentInOneLine) {
    const struct {
        const char* program;
        std::vector<const char*> arguments;
        const char* line;
        const char* portuguese;
    } cases[] = {
        {"animacoes",
         {"--fullscreen"},
         "animacoes: unknown argument \"--fullscreen\"",
         "Argumento desconhecido: \"--fullscreen\""},
        {"animacoes",
         {"--root", "extra"},
         "animacoes: unknown argument \"extra\"",
         "Argumento desconhecido: \"extra\""},
        {"animacoes",
         {"--window-id", "0x100200000"},
         "animacoes: \"0x100200000\" is not a window id: 0x and hexadecimal digits, or decimal, 32 bits at most",
         "\"0x100200000\" não é o id de uma janela: 0x e dígitos hexadecimais, ou decimal, de 32 bits no máximo"},
        {"animacoes",
         {"--animation", "stars"},
         "animacoes: \"stars\" is not an animation: celestial-bodies or fireworks",
         "\"stars\" não é uma animação: celestial-bodies ou fireworks"},
        {"animacoes",
         {"--root", "-window-id"},
         "animacoes: \"-window-id\" needs a value",
         "A opção \"-window-id\" pede um valor"},
        {"animacoes",
         {"-fps", "-fps"},
         "animacoes: \"-fps\" repeats an option already given",
         "A opção \"-fps\" repete uma opção já dada"},
        {"animacoes",
         {"--version", "extra"},
         "animacoes: \"--version\" takes no other argument",
         "A opção \"--version\" não aceita outro argumento"},
        {"animacoes.scr",
         {"/p:12x"},
         "animacoes: \"12x\" is not a window id: 0x and hexadecimal digits, or decimal, 32 bits at most",
         "\"12x\" não é o id de uma janela: 0x e dígitos hexadecimais, ou decimal, de 32 bits no máximo"},
        {"animacoes.scr", {"/p"}, "animacoes: \"/p\" needs a value", "A opção \"/p\" pede um valor"},
        {"animacoes.scr", {"/x"}, "animacoes: unknown argument \"/x\"", "Argumento desconhecido: \"/x\""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{c.program};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const Request request = command_line::read(static_cast<int>(argv.size()), argv.data(), system_of(c.program));
        ASSERT_EQ(request.kind, Request::refused) << c.line;
        const platform::Message line = command_line::refusal_line(request);
        EXPECT_EQ(line.english, c.line);
        EXPECT_EQ(line.portuguese, c.portuguese);
    }
}

// Every option named in a text: a dash or two, after a blank, a bracket or a bar, then a
// lower-case word that may hold dashes.
std::set<std::string> options_in(const std::string& text) {
    std::set<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool after_a_break = i == 0 || std::string_view(" \t\n[|(").find(text[i - 1]) != std::string_view::npos;
        if (text[i] != '-' || !after_a_break) {
            continue;
        }
        std::size_t end = i + (text.compare(i, 2, "--") == 0 ? 2 : 1);
        if (end >= text.size() || text[end] < 'a' || text[end] > 'z') {
            continue;
        }
        while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '-')) {
            ++end;
        }
        found.insert(text.substr(i, end - i));
        i = end;
    }
    return found;
}

// The options the manual page's OPTIONS section gives a paragraph of its own: the line after each
// .TP, with roff's escaped dashes made plain.
std::set<std::string> manual_options() {
    std::ifstream in(ANIMACOES_SOURCE_DIR "/data/animacoes.1.in");
    std::string page((std::istreambuf_iterator<char>(in)), {});
    std::string plain;
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (!(page[i] == '\\' && i + 1 < page.size() && page[i + 1] == '-')) {
            plain += page[i];
        }
    }
    page = plain;
    const std::size_t start = page.find(".SH OPTIONS\n");
    const std::size_t end = page.find(".SH ", start + 1);
    std::istringstream section(page.substr(start, end - start));
    std::string headings;
    for (std::string line; std::getline(section, line);) {
        if (line == ".TP" && std::getline(section, line)) {
            headings.append(" ").append(line, line.find(' ') + 1).append("\n");
        }
    }
    return options_in(headings);
}

TEST(CommandLine, TheManualPageGivesEveryOptionThatHelpNamesAndNoOther) {
    const std::set<std::string> help = options_in(command_line::usage().english);
    EXPECT_TRUE(help.contains("--window-id")) << "the reading of --help's options";
    EXPECT_EQ(manual_options(), help);
}

// A message box wraps its lines itself: in Portuguese, the usage's every line is a synopsis, a
// paragraph's whole sentence or the blank between two, never a sentence broken where the console's
// English is. Both languages name the same options.
TEST(CommandLine, TheUsageInPortugueseIsOneLineAParagraphAndNamesTheOptionsTheEnglishNames) {
    const platform::Message* usages[] = {&command_line::usage(), &platform::windows::screensaver_usage()};
    for (const platform::Message* usage : usages) {
        EXPECT_EQ(options_in(usage->portuguese), options_in(usage->english)) << usage->portuguese;
        std::istringstream lines(usage->portuguese);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, "Uso:");
        bool in_synopsis = true;
        while (std::getline(lines, line)) {
            if (line.empty()) {
                in_synopsis = false;
            } else if (in_synopsis) {
                EXPECT_TRUE(line.starts_with("animacoes")) << line;
            } else {
                EXPECT_TRUE(line.ends_with(".")) << "a paragraph broken before its end: " << line;
            }
        }
        EXPECT_FALSE(in_synopsis) << usage->portuguese;
    }
}

// Answered before any window opens, on stdout; any other argument is refused on stderr.
TEST(StartUp, AnswersHelpAndVersionAndRefusesAnyOtherArgument) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::vector<const char*> arguments;
        int status;
        const char* output;
    };
    const Case cases[] = {
        {{"animacoes", "--help"}, 0, "(^|\n)Usage: animacoes \\[--help \\| --version\\]\n(.+\n)+$"},
        {{"animacoes", "--version"}, 0, "(^|\n)animacoes " ANIMACOES_VERSION "\n$"},
        {{"animacoes", "--fullscreen"}, 2, "(^|\n)animacoes: unknown argument \"--fullscreen\" \\(try --help\\)\n"},
        {{"animacoes", "--version", "extra"},
         2,
         "(^|\n)animacoes: \"--version\" takes no other argument \\(try --help\\)\n"},
        {{"animacoes", "--window-id", "0x100200000"}, 2, "(^|\n)animacoes: \"0x100200000\" is not a window id: .+\n"},
        {{"animacoes", "-h"}, 2, "(^|\n)animacoes: unknown argument \"-h\" \\(try --help\\)\n"},
    };
    for (const Case& c : cases) {
        // Both streams go to stderr, where the death test reads them, after a line of gtest_main's.
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                command_line::answer(static_cast<int>(c.arguments.size()), c.arguments.data());
                std::fprintf(stderr, "went on\n");
                std::exit(99);
            },
            testing::ExitedWithCode(c.status), c.output)
            << c.arguments[1];
    }
}

}  // namespace
