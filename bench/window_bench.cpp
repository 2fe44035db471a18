// The benchmarks in a real window (see bench_display.h): frames with the program's own present,
// the animations' loops' shares of a core, the present's thresholds.
#include "bench_display.h"
#include "frames.h"
#include "harness.h"
#include "menu.h"
#include "menu_font.h"
#include "platform/events.h"
#include "platform/frame_timer.h"
#include "platform/present.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/window.h"
#include "report.h"
#include "turns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;

using bench_display::HEIGHT;
using bench_display::on_wayland;
using bench_display::output_scale;
using bench_display::SCREEN;
using bench_display::WIDTH;

// The X server or the compositor, whose share of a core goes with the program's.
pid_t display_pid = -1;

// In the real window, made as large as the screen: the program's own present path.
renderer::Canvas& window_canvas() {
    static renderer::Canvas* canvas = [] {
        renderer::Canvas* made = platform::start_display("animacoes benchmark", WIDTH, HEIGHT);
        // A host's window has the screen's size already, and a guest sizes nothing.
        if (!bench_display::in_host_window()) {
            SDL_SetWindowSize(platform::program_window(), SCREEN.width, SCREEN.height);
        }
        // sway tiles the window over its output, less the borders, at once.
        const auto end = std::chrono::steady_clock::now() + (on_wayland() ? 1s : 5s);
        while (made->surface()->w != SCREEN.width && std::chrono::steady_clock::now() < end) {
            platform::take_events();
            std::this_thread::sleep_for(1ms);
        }
        std::printf("Window surface %d x %d\n", made->surface()->w, made->surface()->h);
        // The first whole frame touches every page of the window's shared memory, in the program
        // and in the display server, for the first time: some 6000 page faults under Xvfb, which
        // in the first 3 s share measured doubled the fireworks' share. The program takes them
        // on its first menu frame; the benchmark takes them here, before any measure.
        frames::whole_clear(*made);
        platform::present(*made);
        return made;
    }();
    return *canvas;
}

// One frame per iteration, presented, without a wait.
template <typename Frame>
void window_frames(benchmark::State& state, Frame frame) {
    renderer::Canvas& screen = window_canvas();
    for (auto _ : state) {
        platform::take_events();
        frame(screen);
        platform::present(screen);
    }
}

void BM_WindowClearPresent(benchmark::State& state) { window_frames(state, frames::whole_clear); }

void BM_WindowCelestialFrame(benchmark::State& state) { window_frames(state, frames::CelestialFrames{}); }

void BM_WindowFireworksFrame(benchmark::State& state) {
    frames::FireworksFrames fireworks;
    fireworks.warm_up(window_canvas());
    window_frames(state, [&](renderer::Canvas& screen) { fireworks.next(screen); });
}

// The share of a core that a loop takes, this process's and the display's together, over three
// seconds of turns.
template <typename Turn>
void loop_share(benchmark::State& state, Turn turn) {
    renderer::Canvas& screen = window_canvas();
    for (auto _ : state) {
        const auto server_before = e2e::processor_time(display_pid);
        const turns::Measure measured = turns::measure(screen, turn, 3s);
        const double program = measured.processor_seconds / measured.wall_seconds;
        const double server = std::chrono::duration<double>(e2e::processor_time(display_pid) - server_before).count() /
                              measured.wall_seconds;
        state.counters["program_percent"] = 100 * program;
        state.counters["display_percent"] = 100 * server;
        state.counters["together_percent"] = 100 * (program + server);
        state.counters["frames_a_second"] = measured.frames / measured.wall_seconds;
        state.SetIterationTime(measured.wall_seconds);
    }
}

void BM_ClearPresentShare(benchmark::State& state) {
    loop_share(state, turns::presented_and_waited(frames::whole_clear));
}

void BM_CelestialShare(benchmark::State& state) { loop_share(state, turns::celestial_turn()); }

void BM_FireworksShare(benchmark::State& state) { loop_share(state, turns::fireworks_turn()); }

// The menu's own loop: its frame, which a still menu leaves undrawn, presented at the display's
// refresh: about one frame a refresh.
void BM_MenuShare(benchmark::State& state) {
    renderer::Canvas& screen = window_canvas();
    TTF_Font* font = menu_font::open();
    if (!font) {
        state.SkipWithError("the font did not open");
        return;
    }
    {
        const menu::ScreenLent lent(screen);
        loop_share(state, [font](renderer::Canvas& canvas) {
            menu::draw_menu(font);
            platform::present_at_refresh(canvas);
        });
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

// The same loops while nobody sees the window, as when it is minimized: the objects move on, the
// drawing and the present are left undone.
template <typename Turn>
void unseen_share(benchmark::State& state, Turn turn) {
    // The window first, for its canvas to be told.
    window_canvas();
    platform::set_window_seen(false);
    loop_share(state, turn);
    platform::set_window_seen(true);
}

// The floor of those: a loop of the event pass and the frame wait alone.
void BM_MinimizedEmptyShare(benchmark::State& state) {
    unseen_share(state, turns::presented_and_waited([](renderer::Canvas&) {}));
}

void BM_MinimizedCelestialShare(benchmark::State& state) { unseen_share(state, turns::celestial_turn()); }

void BM_MinimizedFireworksShare(benchmark::State& state) { unseen_share(state, turns::fireworks_turn()); }

// Presents the boxes each iteration, their pixels drawn again first, as a frame has drawn them
// just before its present: the display server reads memory that another core wrote.
void presented_fresh(benchmark::State& state, renderer::Canvas& screen, const std::vector<SDL_Rect>& boxes) {
    Uint32 grey = 0;
    for (auto _ : state) {
        platform::take_events();
        grey = (grey + 0x010101) & 0xffffff;
        for (const SDL_Rect& box : boxes) {
            renderer::fill_box(screen.surface(), box, grey);
        }
        platform::window_presenter()->show(boxes, false);
    }
}

// The present of N small boxes, 13 × 13 as a firework's, through the window's own present path:
// the cost of a request in the present's model (PresentCost), from the slope over N.
void BM_WindowBoxes(benchmark::State& state) {
    renderer::Canvas& screen = window_canvas();
    std::vector<SDL_Rect> boxes(static_cast<std::size_t>(state.range(0)));
    for (SDL_Rect& box : boxes) {
        box = {platform::random_int(0, WIDTH - 13), platform::random_int(0, HEIGHT - 13), 13, 13};
    }
    renderer::clear(screen, frames::BLACK);
    presented_fresh(state, screen, boxes);
}

// The present of 256 boxes 8 pixels wide and H high: the cost of a box's row in the present's
// model, from the slope over H, beside a pixel's.
void BM_WindowBoxRows(benchmark::State& state) {
    renderer::Canvas& screen = window_canvas();
    const int height = static_cast<int>(state.range(0));
    std::vector<SDL_Rect> boxes(256);
    for (SDL_Rect& box : boxes) {
        box = {platform::random_int(0, WIDTH - 8), platform::random_int(0, HEIGHT - height), 8, height};
    }
    renderer::clear(screen, frames::BLACK);
    presented_fresh(state, screen, boxes);
}

// The present of eight bands that together cover a share of the window (in per cent): the cost
// of a pixel in the present's model, from the slope over the share.
void BM_WindowBoxArea(benchmark::State& state) {
    renderer::Canvas& screen = window_canvas();
    const int height = static_cast<int>(HEIGHT * state.range(0) / 100 / 8);
    std::vector<SDL_Rect> bands;
    for (int i = 0; i < 8; ++i) {
        bands.push_back({0, i * HEIGHT / 8, WIDTH, height});
    }
    renderer::clear(screen, frames::BLACK);
    for (auto _ : state) {
        platform::take_events();
        platform::window_presenter()->show(bands, false);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<e2e::XServer> x_server;
    std::optional<e2e::HostWindow> host;
    std::optional<e2e::SwaySession> sway;
    if (on_wayland()) {
        sway.emplace(std::vector<e2e::SwaySession::Output>{{SCREEN.width, SCREEN.height, output_scale()}});
        for (const std::string& variable : sway->environment()) {
            const std::size_t equals = variable.find('=');
            setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        display_pid = sway->compositor_pid();
        std::printf("sway, output %d x %d at scale %d\n", SCREEN.width, SCREEN.height, output_scale());
    } else {
        x_server.emplace(e2e::Screen{SCREEN.width, SCREEN.height, 24, false, 0});
        setenv("DISPLAY", x_server->display_name().c_str(), 1);
        display_pid = x_server->pid();
        std::printf("Xvfb, screen %d x %d\n", SCREEN.width, SCREEN.height);
        if (bench_display::in_host_window()) {
            host.emplace(*x_server, SCREEN.width, SCREEN.height);
            platform::draw_in_host_window(host->id());
            std::printf("In a host's window, as a screensaver\n");
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::RegisterBenchmark("BM_WindowClearPresent", BM_WindowClearPresent);
    benchmark::RegisterBenchmark("BM_WindowCelestialFrame", BM_WindowCelestialFrame);
    benchmark::RegisterBenchmark("BM_WindowFireworksFrame", BM_WindowFireworksFrame);
    benchmark::RegisterBenchmark("BM_WindowBoxes", BM_WindowBoxes)->RangeMultiplier(2)->Range(32, 2048);
    benchmark::RegisterBenchmark("BM_WindowBoxRows", BM_WindowBoxRows)->RangeMultiplier(4)->Range(4, 64);
    benchmark::RegisterBenchmark("BM_WindowBoxArea", BM_WindowBoxArea)->DenseRange(25, 100, 25);
    using Loop = void (*)(benchmark::State&);
    for (const auto& [name, loop] :
         {std::pair<const char*, Loop>{"BM_ClearPresentShare", BM_ClearPresentShare},
          std::pair<const char*, Loop>{"BM_CelestialShare", BM_CelestialShare},
          std::pair<const char*, Loop>{"BM_FireworksShare", BM_FireworksShare},
          std::pair<const char*, Loop>{"BM_MenuShare", BM_MenuShare},
          std::pair<const char*, Loop>{"BM_MinimizedEmptyShare", BM_MinimizedEmptyShare},
          std::pair<const char*, Loop>{"BM_MinimizedCelestialShare", BM_MinimizedCelestialShare},
          std::pair<const char*, Loop>{"BM_MinimizedFireworksShare", BM_MinimizedFireworksShare}}) {
        benchmark::RegisterBenchmark(name, loop)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    report::GoalReporter reporter(on_wayland()           ? report::Screen::wayland
                                  : SCREEN.width > WIDTH ? report::Screen::larger
                                                         : report::Screen::scene);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // As the program ends: the window and its presenter are closed while SDL still runs.
    platform::shut_down_and_exit();
}
