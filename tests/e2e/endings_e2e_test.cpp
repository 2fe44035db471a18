// How the program ends when its surroundings end it: signals, a lost display, a window manager
// that goes away or gives way to another.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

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

TEST(Signals, TermAndIntEndEveryScreenWithStatusZeroAndNothingSaid) {
    for (const Screen& screen : SCREENS) {
        for (const int number : {SIGTERM, SIGINT}) {
            Program program;
            ASSERT_TRUE(enter(program, screen)) << screen.caption << program.error_output();
            program.signal(number);
            EXPECT_EQ(program.wait_for_exit(), 0) << screen.caption << ", signal " << number << program.error_output();
            EXPECT_EQ(program.error_output(), "") << screen.caption << ", signal " << number;
        }
    }
}

TEST(LostDisplay, TheServerKilledEndsEveryScreenWithinASecondWithStatusOneAndItsReason) {
    for (const Screen& screen : SCREENS) {
        XServer server;
        Program program(server);
        ASSERT_TRUE(enter(program, screen)) << screen.caption << program.error_output();
        server.end();
        EXPECT_EQ(program.wait_for_exit(1000ms), 1) << screen.caption << program.error_output();
        const std::string output = program.error_output();
        EXPECT_TRUE(output.ends_with("animacoes: the connection to the display was lost\n"))
            << screen.caption << ": " << output;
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

}  // namespace
