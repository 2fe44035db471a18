// The presents of whole screens, counted by standing in for SDL's: this program defines them over
// the library's own and hands each call on. The menu waits a display refresh between its frames,
// and a still menu presents its first frame only; an animation's stop ends it after the frames the
// animation owes.
#include "celestial_bodies_animation.h"
#include "fireworks_animation.h"
#include "menu.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/present.h"
#include "platform/window.h"
#include "scene.h"
#include "sdl_fixture.h"
#include "test_surface.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::atomic<int> presents{0};
std::atomic<int> blits{0};
std::atomic<int> event_passes{0};
std::atomic<std::uint64_t> last_present{0};
// The event passes after which the menu's test presses Escape (none: the test does not), and when
// the first and the last of them came.
int passes_to_escape = 0;
std::uint64_t first_pass_at = 0;
std::uint64_t last_pass_at = 0;

template <typename Function>
Function sdls(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void count_present() {
    ++presents;
    last_present = platform::steady_nanoseconds();
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto update = sdls<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    count_present();
    return update(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto update = sdls<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    count_present();
    return update(window, rects, count);
}

// The menu's loop takes the events once a frame.
extern "C" void SDL_PumpEvents() {
    static const auto pump = sdls<void (*)()>("SDL_PumpEvents");
    const int pass = ++event_passes;
    pump();
    if (pass == 1) {
        first_pass_at = platform::steady_nanoseconds();
    }
    if (pass == passes_to_escape) {
        last_pass_at = platform::steady_nanoseconds();
        SDL_Event stop = press(SDLK_ESCAPE);
        SDL_PushEvent(&stop);
    }
}

// SDL_BlitSurface is this function's macro: the menu's first frame blits its five lines, and a
// frame that repeats it draws nothing.
extern "C" int SDL_UpperBlit(SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
    static const auto blit = sdls<int (*)(SDL_Surface*, const SDL_Rect*, SDL_Surface*, SDL_Rect*)>("SDL_UpperBlit");
    ++blits;
    return blit(source, from, target, to);
}

namespace {

constexpr int MENU_FRAMES = 30;

// The menu's frames and presents until Escape, pressed in its 30th event pass, told at its ending,
// and whether its frames came a refresh apart (at 60 Hz): the pacer waits for the refreshes on one
// grid and never wakes early, so the first frame and the 30th are 29 refreshes apart, less the first
// frame's lateness after its refresh: 28 at least.
[[noreturn]] void run_menu_for_its_frames() {
    menu::start_up();
    // Start-up takes events of its own while it shows the window.
    event_passes = 0;
    passes_to_escape = MENU_FRAMES;
    platform::close_at_shut_down([] {
        SDL_DisplayMode mode{};
        SDL_GetCurrentDisplayMode(0, &mode);
        const std::uint64_t refreshes = (MENU_FRAMES - 2) * (1'000'000'000ULL / 60);
        std::fprintf(stderr, "%d frames%s, %d presents, %d blits at %d Hz\n", event_passes.load(),
                     last_pass_at - first_pass_at >= refreshes ? " a refresh apart" : " closer", presents.load(),
                     blits.load(), mode.refresh_rate);
    });
    menu::main();
}

TEST(MenuPacing, WaitsARefreshBetweenItsFramesAndAStillMenuPresentsAndDrawsNoMoreThanItsFirstFrame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SDL's dummy display refreshes 60 times a second, or tells no rate, which counts as 60. The
    // first frame is presented whole, and whole again once SDL tells that the window shows; the
    // surface holds it from then on, and the frames that repeat it draw nothing. How many frames a
    // second the menu draws is the benchmark's.
    EXPECT_EXIT(run_menu_for_its_frames(), testing::ExitedWithCode(0),
                "(^|\n)30 frames a refresh apart, [12] presents, 5 blits at (60|0) Hz\n$");
}

// Seen at exit, with the stop queued before the animation began: the celestial bodies finish
// the frame in which it came, with its whole frame wait; the fireworks end in its event pass.
TEST(AnimationEnding, TheCelestialBodiesFinishTheFrameOfTheStopWithItsWaitTheFireworksDoNot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        void (*animation)();
        const char* seen;
    } cases[] = {
        {celestial_bodies_animation::main, "1 frame\\(s\\) presented, then a whole frame wait"},
        {fireworks_animation::main, "0 frame\\(s\\) presented"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                platform::start_display("", scene::WIDTH, scene::HEIGHT);
                presents = 0;
                push_all({press(SDLK_ESCAPE)});
                std::atexit([] {
                    const std::uint64_t waited = platform::steady_nanoseconds() - last_present;
                    std::fprintf(stderr, "%d frame(s) presented%s\n", presents.load(),
                                 presents == 0                  ? ""
                                 : waited >= 1'000'000'000 / 60 ? ", then a whole frame wait"
                                                                : ", without a wait");
                });
                c.animation();
            },
            testing::ExitedWithCode(0), c.seen);
    }
}

SDL_Event window_event(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    event.window.windowID = SDL_GetWindowID(platform::program_window());
    return event;
}

// Frames of the bodies while the window is minimized, then restored: said at the end, how many
// presents the minimized frames made, and whether the first frame after is whole and shows the
// bodies where they have moved to.
[[noreturn]] void minimize_then_restore() {
    renderer::Canvas& screen = *platform::start_display("", scene::WIDTH, scene::HEIGHT);
    std::vector<celestial_bodies_animation::CelestialBody> bodies(celestial_bodies_animation::BODY_COUNT);
    auto frame = [&] {
        celestial_bodies_animation::update_all(bodies);
        celestial_bodies_animation::draw_all(screen, bodies);
    };
    frame();
    platform::present(screen);
    push_all({window_event(SDL_WINDOWEVENT_MINIMIZED)});
    platform::take_events();
    const int before = presents;
    for (int i = 0; i < 30; ++i) {
        frame();
        platform::present(screen);
    }
    const int while_minimized = presents - before;
    push_all({window_event(SDL_WINDOWEVENT_RESTORED)});
    platform::take_events();
    frame();
    const bool whole = screen.record().whole_changed();
    // The same bodies drawn anew on a surface of their own: the pixels the window must show.
    const SurfacePtr fresh = make_surface(screen.surface()->w, screen.surface()->h, screen.surface()->format->format);
    renderer::Canvas redrawn(fresh.get(), scene::WIDTH, scene::HEIGHT);
    celestial_bodies_animation::draw_all(redrawn, bodies);
    screen.record().settle();
    const bool current = same_pixels(fresh.get(), screen.surface());
    platform::present(screen);
    std::fprintf(stderr, "%d presents while minimized; then %s and %s\n", while_minimized, whole ? "whole" : "in boxes",
                 current ? "current" : "stale");
    std::exit(0);
}

TEST(Minimized, AWindowNobodySeesPresentsNothingAndShownAgainItsFirstFrameIsWholeAndCurrent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(minimize_then_restore(), testing::ExitedWithCode(0),
                "0 presents while minimized; then whole and current\n$");
}

}  // namespace
