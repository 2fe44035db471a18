// How the program ends when its surroundings end it: signals, a lost display, a window manager
// that goes away or gives way to another.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

struct Screen {
    const char* key;  // that leads there from the menu; none for the menu itself
    const char* caption;
};

const Screen SCREENS[] = {
    {nullptr, "Escolha uma Animação"},
    {"1", "Movimento dos Astros Celestes"},
    {"2", "Fogos de Artifício"},
};

// Into the screen, once it draws.
bool enter(Program& program, const Screen& screen) {
    const bool shown = screen.key ? program.choose(screen.key, {}, screen.caption)
                                  : program.wait_for_window() && program.wait_for_caption(screen.caption);
    return shown && eventually([&] { return !find_blobs(program.capture()).empty(); }, 5s);
}

// Two captures apart, the picture has changed and still shows something.
bool draws_on(Program& program) {
    const Image before = program.capture();
    return eventually(
        [&] {
            const Image now = program.capture();
            return now != before && !find_blobs(now).empty();
        },
        5s);
}

TEST(Signals, TermIntAndHupEndEveryScreenWithStatusZeroAndNothingSaid) {
    for (const Screen& screen : SCREENS) {
        for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
            Program program;
            ASSERT_TRUE(enter(program, screen)) << screen.caption << program.error_output();
            program.signal(number);
            EXPECT_EQ(program.wait_for_exit(), 0) << screen.caption << ", signal " << number << program.error_output();
            EXPECT_EQ(program.error_output(), "") << screen.caption << ", signal " << number;
        }
    }
}

// Whether the process catches the three stop signals (/proc's SigCgt): its first instruction has
// run.
bool catches_stop_signals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) {
            const unsigned long caught = std::stoul(line.substr(7), nullptr, 16);
            const unsigned long wanted = (1UL << (SIGTERM - 1)) | (1UL << (SIGINT - 1)) | (1UL << (SIGHUP - 1));
            return (caught & wanted) == wanted;
        }
    }
    return false;
}

// xscreensaver stops its hack with SIGTERM the moment it cycles or the user moves: before SDL, the
// window or the font have started too, in every mode.
TEST(Signals, FromTheFirstInstructionOnEachStopSignalEndsEveryModeWithStatusZeroAndNothingSaid) {
    const std::vector<std::vector<std::string>> modes = {
        {},
        {"--animation", "fireworks"},
        {"--window-id", "HOST", "--animation", "celestial-bodies"},
        {"-root", "-fps"},
    };
    XServer& server = x_server();
    for (const std::vector<std::string>& mode : modes) {
        for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
            for (const auto after : {0ms, 50ms, 100ms, 200ms}) {
                HostWindow host(server, 320, 180);
                std::vector<std::string> arguments = mode;
                std::replace(arguments.begin(), arguments.end(), std::string("HOST"), host.id_text());
                Program program(server, ANIMACOES_EXECUTABLE, {"XSCREENSAVER_WINDOW=" + host.id_text()}, arguments);
                const std::string told = (mode.empty() ? "menu" : mode[0]) + ", signal " + std::to_string(number) +
                                         " after " + std::to_string(after.count()) + " ms";
                ASSERT_TRUE(eventually([&] { return catches_stop_signals(program.pid()) || !program.running(); }, 5s))
                    << told;
                std::this_thread::sleep_for(after);
                program.signal(number);
                EXPECT_EQ(program.wait_for_exit(), 0) << told << program.error_output();
                EXPECT_EQ(program.error_output(), "") << told;
            }
        }
    }
}

TEST(LostDisplay, TheServerKilledEndsEveryScreenWithStatusOneAndItsReason) {
    for (const Screen& screen : SCREENS) {
        XServer server;
        Program program(server);
        ASSERT_TRUE(enter(program, screen)) << screen.caption << program.error_output();
        server.end();
        EXPECT_EQ(program.wait_for_exit(), 1) << screen.caption << program.error_output();
        const std::string output = program.error_output();
        EXPECT_TRUE(output.ends_with("animacoes: the connection to the display was lost\n"))
            << screen.caption << ": " << output;
    }
}

// Killed under load, the server's socket is often found gone by a write before any read: a write
// that, unless the program sees to it, ends the process by SIGPIPE, with nothing said. Programs in
// every mode draw on one server at once, and the server dies under them, again and again.
TEST(LostDisplay, TheServerKilledUnderLoadEndsEveryModeWithStatusOneAndItsReasonNeverBySigpipe) {
    const std::vector<std::vector<std::string>> modes = {
        {},
        {"--animation", "celestial-bodies"},
        {"--animation", "fireworks"},
        {"--window-id", "HOST", "--animation", "fireworks"},
        {"--window-id", "HOST", "--animation", "celestial-bodies"},
        {"--animation", "fireworks", "--fps"},
    };
    constexpr int ROUNDS = 6;
    for (int round = 0; round < ROUNDS; ++round) {
        XServer server;
        std::vector<std::unique_ptr<HostWindow>> hosts;
        std::vector<std::unique_ptr<Program>> programs;
        // Each draws, the hosts' first: the programs' own windows, at the same place, cover them.
        for (std::vector<std::string> arguments : modes) {
            const bool in_host = !arguments.empty() && arguments[0] == "--window-id";
            if (in_host) {
                hosts.push_back(std::make_unique<HostWindow>(server, 960, 540));
                arguments[1] = hosts.back()->id_text();
            }
            programs.push_back(
                std::make_unique<Program>(server, ANIMACOES_EXECUTABLE, std::vector<std::string>{}, arguments));
            Program& program = *programs.back();
            const bool draws = in_host ? eventually([&] { return !find_blobs(hosts.back()->capture()).empty(); }, 10s)
                                       : program.wait_for_window() &&
                                             eventually([&] { return !find_blobs(program.capture()).empty(); }, 10s);
            ASSERT_TRUE(draws) << "round " << round << program.error_output();
        }
        server.end();
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::string told = "round " + std::to_string(round) + ", mode " + std::to_string(i);
            EXPECT_EQ(programs[i]->wait_for_exit(), 1) << told << ": " << programs[i]->error_output();
            EXPECT_TRUE(programs[i]->error_output().ends_with("animacoes: the connection to the display was lost\n"))
                << told << ": " << programs[i]->error_output();
        }
    }
}

// As under a host that read the program's stderr and died with the server: the program's line
// meets a pipe that nobody reads, and the program still ends with status 1, never by SIGPIPE.
TEST(LostDisplay, WithItsStderrAPipeThatNobodyReadsTheServerKilledStillEndsTheProgramWithStatusOne) {
    for (const char* animation : {"fireworks", "celestial-bodies"}) {
        XServer server;
        Program program(server, "/bin/bash", {},
                        {"-c", R"("$0" "$@" 2>&1 | true; exit "${PIPESTATUS[0]}")", ANIMACOES_EXECUTABLE, "--animation",
                         animation});
        ASSERT_TRUE(
            eventually([&] { return !find_blobs(capture_window(server.connection(), server.root())).empty(); }, 10s))
            << animation << program.error_output();
        server.end();
        EXPECT_EQ(program.wait_for_exit(), 1) << animation << program.error_output();
    }
}

TEST(WindowManager, ReplacedWhileAnAnimationRunsTheProgramDrawsOnAndF11AndEscapeStillWork) {
    for (const Screen& screen : {SCREENS[1], SCREENS[2]}) {
        XServer server({scene::WIDTH, scene::HEIGHT, 24, true, 0});
        Program program(server);
        ASSERT_TRUE(enter(program, screen)) << screen.caption << program.error_output();
        server.replace_window_manager();
        EXPECT_TRUE(draws_on(program)) << screen.caption;
        program.press("F11");
        const bool full = eventually(
            [&] {
                const Rect client = program.client_area();
                return client.width == scene::WIDTH && client.height == scene::HEIGHT;
            },
            5s);
        EXPECT_TRUE(full) << screen.caption << ": full screen under the new window manager";
        EXPECT_TRUE(draws_on(program)) << screen.caption;
        EXPECT_TRUE(ends_on_escape(program)) << screen.caption;
    }
}

TEST(WindowManager, KilledWhileTheWindowIsFullScreenTheProgramDrawsOnInAWindowWholeOnTheScreen) {
    XServer server({1366, 768, 24, true, 0});
    Program program(server);
    ASSERT_TRUE(enter(program, SCREENS[1])) << program.error_output();
    program.press("F11");
    ASSERT_TRUE(eventually([&] { return program.client_area().width == 1366; }, 5s));
    server.kill_window_manager();
    EXPECT_TRUE(draws_on(program));
    const Rect client = program.client_area();
    EXPECT_TRUE((Rect{0, 0, 1366, 768}.contains(client)))
        << client.x << ", " << client.y << ", " << client.width << " x " << client.height;
    EXPECT_TRUE(ends_on_escape(program));
}

// Every ending under each desktop's window manager, each on a screen of its own in turn: the keys
// and the close request go through the window manager, the signals and the server's death do not.
class EveryWindowManager : public testing::TestWithParam<WindowManager> {};

TEST_P(EveryWindowManager, EscapeCloseTheStopSignalsAndTheDisplayKilledEachEndTheProgramAsTheyShould) {
    enum class Ending { escape, close, term, hup, display_killed };
    const struct {
        Ending ending;
        const char* name;
    } endings[] = {
        {Ending::escape, "Escape"}, {Ending::close, "the close request"},           {Ending::term, "SIGTERM"},
        {Ending::hup, "SIGHUP"},    {Ending::display_killed, "the display killed"},
    };
    for (std::size_t i = 0; i < std::size(endings); ++i) {
        const Screen& screen = SCREENS[i % std::size(SCREENS)];
        const std::string told = std::string(endings[i].name) + " on " + screen.caption;
        XServer server({1366, 768, 24, true, 0, GetParam()});
        Program program(server);
        ASSERT_TRUE(enter(program, screen)) << told << program.error_output();
        switch (endings[i].ending) {
            case Ending::escape: program.press("Escape"); break;
            case Ending::close: program.request_close(); break;
            case Ending::term: program.signal(SIGTERM); break;
            case Ending::hup: program.signal(SIGHUP); break;
            case Ending::display_killed: server.end(); break;
        }
        const bool lost = endings[i].ending == Ending::display_killed;
        EXPECT_EQ(program.wait_for_exit(), lost ? 1 : 0) << told << program.error_output();
        EXPECT_EQ(program.error_output(), lost ? "animacoes: the connection to the display was lost\n" : "") << told;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, EveryWindowManager,
                         testing::Values(WindowManager::openbox, WindowManager::xfwm4, WindowManager::mutter,
                                         WindowManager::kwin),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                             return std::string(info.param == WindowManager::kwin ? "kwin" : name_of(info.param));
                         });

}  // namespace
