// The display: its event pass, the animations' endings, the command line, and start-ups that cannot succeed.
#include "celestial_bodies_animation.h"
#include "command_line.h"
#include "fireworks_animation.h"
#include "platform/events.h"
#include "platform/font.h"
#include "platform/process.h"
#include "platform/window.h"
#include "scene.h"
#include "sdl_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Passed to load_font along with the candidates in the tests below; the first text has letters
// outside ASCII.
constexpr std::array<const char*, 2> SAMPLES{"Escolha uma animação:", "by Quirabel"};

class EventPassTest : public SdlTest {};

TEST_F(EventPassTest, TakesEveryQueuedEventInArrivalOrderAndEmptiesTheQueue) {
    // Kept after pushing, as the record that the taken events are compared with.
    std::vector<SDL_Event> pushed;
    for (int i = 0; i < 5000; ++i) {
        // Neighbours differ, so two events that changed places would show up in the comparison.
        pushed.push_back(press(i % 2 ? SDLK_a : SDLK_b));
    }
    // A key used nowhere else in the batch marks its end, so the last event can't be mistaken for
    // one of the others.
    pushed.push_back(press(SDLK_2));
    for (SDL_Event& event : pushed) {
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it, and
        // a negative number is an error.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    const auto taken = platform::take_events();
    // Has to come before the loop, which uses one index for both lists.
    ASSERT_EQ(taken.size(), pushed.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i].key.keysym.sym, pushed[i].key.keysym.sym) << "event " << i;
    }
    // The second call shows that the first removed the events instead of only looking at them.
    EXPECT_TRUE(platform::take_events().empty());
}

TEST_F(EventPassTest, StopsOnTheCloseRequestOrAnEscapePressOnly) {
    struct Case {
        SDL_Event event;
        bool stops;
    };
    // Escape counts when pressed, with or without a modifier, and not when released. The other
    // keys and the mouse click leave the program running.
    const Case cases[] = {
        {close_request(), true},       {press(SDLK_ESCAPE), true}, {press(SDLK_ESCAPE, KMOD_LCTRL), true},
        {release(SDLK_ESCAPE), false}, {press(SDLK_1), false},     {press(SDLK_q), false},
        {press(SDLK_AC_BACK), false},  {mouse_click(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::is_stop_request(c.event), c.stops) << SDL_GetKeyName(c.event.key.keysym.sym);
    }
    // The stop stands third of four, so it must be found with ordinary events on both sides. The
    // first two alone, a letter and the release of Escape, hold none.
    const std::vector<SDL_Event> batch{press(SDLK_a), release(SDLK_ESCAPE), close_request(), press(SDLK_b)};
    EXPECT_TRUE(platform::holds_stop_request(batch));
    EXPECT_FALSE(platform::holds_stop_request(std::span(batch).first(2)));
}

TEST(ReportFailure, NamesTheFunctionAndSdlsErrorOnceForEachFunction) {
    testing::internal::CaptureStderr();
    // Six reports in all, but only two lines are expected: each function is reported the first
    // time and stays silent in the later rounds.
    for (int frame = 0; frame < 3; ++frame) {
        SDL_SetError("out of luck");
        platform::report_failure("SDL_BlitSurface");
        platform::report_failure("TTF_RenderUTF8_Blended");
    }
    // The comparison is exact, so any other text written to stderr during the capture would fail
    // it too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "animacoes: SDL_BlitSurface failed: out of luck\n"
              "animacoes: TTF_RenderUTF8_Blended failed: out of luck\n");
}

// Each animation, entered with the stop already queued, ends the process with status 0.
TEST(AnimationEnding, IsStatusZeroOnEscapeTheCloseRequestOrBoth) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The third batch puts a plain key before the two stops and another after them, so the stop
    // doesn't have to be first or last.
    const std::vector<std::vector<SDL_Event>> stops{
        {press(SDLK_ESCAPE)}, {close_request()}, {press(SDLK_a), close_request(), press(SDLK_ESCAPE), press(SDLK_1)}};
    for (const auto& batch : stops) {
        // The display is started before the events are pushed, because SDL's queue has to be
        // running to take them. The animation has to end the process itself: a return from its
        // main would fail the death test.
        EXPECT_EXIT(
            {
                platform::start_display("", scene::WIDTH, scene::HEIGHT);
                for (SDL_Event event : batch) {
                    // The loop variable is a copy, as SDL_PushEvent wants a pointer to an event
                    // that isn't const.
                    SDL_PushEvent(&event);
                }
                celestial_bodies_animation::main();
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EXIT(
            {
                platform::start_display("", scene::WIDTH, scene::HEIGHT);
                for (SDL_Event event : batch) {
                    SDL_PushEvent(&event);
                }
                fireworks_animation::main();
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(StartUp, WithoutAUsableVideoDriverEndsWithStatusOneAndSaysWhy) {
    // The environment is changed only in the child processes, so later tests keep the driver they
    // were started with. The second pattern accepts either message, whether the start gives up
    // before SDL_Init or in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            platform::start_display("", scene::WIDTH, scene::HEIGHT);
        },
        testing::ExitedWithCode(1), "animacoes: SDL_Init failed: .+");
    // With no display SDL would fall back to drawing offscreen, where no one sees the window.
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            platform::start_display("", scene::WIDTH, scene::HEIGHT);
        },
        testing::ExitedWithCode(1), "animacoes: (no display to open a window on|SDL_Init failed)");
}

// Answered before any window opens, on stdout; any other argument is refused on stderr.
TEST(StartUp, AnswersHelpAndVersionAndRefusesAnyOtherArgument) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::vector<const char*> arguments;
        // 0 for a question answered, 2 for an argument refused; the failed start-ups above end
        // with 1.
        int status;
        const char* output;
    };
    // The patterns may match anywhere in the output, so "(^|\n)" ties each to the start of a line,
    // and the "$" after the version allows nothing to follow it.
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

class FontTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("animacoes-font-test-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const char* name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }

    static std::string real_font() {
        // Needs at least one default candidate. If that file can't be opened the result is empty,
        // which the size check in the next test catches.
        std::ifstream in(platform::default_font_candidates().front(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
};

TEST_F(FontTest, AFontThatCannotBeUsedEndsStartUpWithStatusOneNamingThePath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string font = real_font();
    // Makes sure a real font was read, so that half of it is a font cut short and not just another
    // empty file.
    ASSERT_GT(font.size(), 100000u);
    // A folder with a font's name: the path exists but can't be read as a font.
    fs::create_directories(folder / "folder.ttf");
    const fs::path unusable[] = {
        folder / "missing.ttf",
        write("empty.ttf", ""),
        write("truncated.ttf", font.substr(0, font.size() / 2)),
        write("text.ttf", "This is not a font.\n"),
        folder / "folder.ttf",
    };
    for (const fs::path& path : unusable) {
        // One candidate at a time, so there is no usable font to fall back on.
        const std::vector<fs::path> candidates{path};
        // Only the file's name is matched. The child runs SetUp again under its own process id, so
        // the folder in its message differs from this one's.
        EXPECT_EXIT(platform::load_font(candidates, 24, SAMPLES), testing::ExitedWithCode(1),
                    "animacoes: cannot open the font: .*" + path.filename().string());
    }
}

TEST_F(FontTest, TheFirstUsableCandidateIsOpened) {
    // Two unusable candidates come first, one missing and one empty, so both must be passed over
    // to reach the real font.
    const std::vector<fs::path> candidates{folder / "missing.ttf", write("empty.ttf", ""),
                                           platform::default_font_candidates().front()};
    TTF_Font* font = platform::load_font(candidates, 24, SAMPLES);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(TTF_FontHeight(font), 20);
}

}  // namespace
