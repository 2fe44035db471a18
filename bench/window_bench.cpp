// The benchmarks in a real window, in a private Xvfb of the scene's size or ANIMACOES_BENCH_SCREEN's,
// or with ANIMACOES_BENCH_DISPLAY=sway natively in a private headless sway, its output at
// ANIMACOES_BENCH_SCALE: frames with the program's own present, shares of a core, the present's
// thresholds, start-up.
#include "frames.h"
#include "harness.h"
#include "platform/events.h"
#include "platform/frame_timer.h"
#include "platform/present.h"
#include "platform/random.h"
#include "platform/window.h"
#include "processor_seconds.h"
#include "report.h"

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

constexpr int WIDTH = scene::WIDTH;
constexpr int HEIGHT = scene::HEIGHT;

// The screen of the private Xvfb: the scene's size, or ANIMACOES_BENCH_SCREEN (such as
// 3840x2160), where the window benchmarks fill it at the scale it gives.
e2e::Screen bench_screen() {
    e2e::Screen screen;
    if (const char* size = std::getenv("ANIMACOES_BENCH_SCREEN")) {
        std::sscanf(size, "%dx%d", &screen.width, &screen.height);
    }
    return screen;
}

const e2e::Screen SCREEN = bench_screen();

// The X server or the compositor, whose share of a core goes with the program's.
pid_t display_pid = -1;

bool on_wayland() {
    const char* display = std::getenv("ANIMACOES_BENCH_DISPLAY");
    return display && std::string_view(display) == "sway";
}

int output_scale() {
    const char* scale = std::getenv("ANIMACOES_BENCH_SCALE");
    return scale ? std::max(1, std::atoi(scale)) : 1;
}

// In the real window, made as large as the screen: the program's own present path.
platform::Canvas& window_canvas() {
    static platform::Canvas* canvas = [] {
        platform::Canvas* made = platform::start_display("animacoes benchmark", WIDTH, HEIGHT);
        SDL_SetWindowSize(platform::program_window(), SCREEN.width, SCREEN.height);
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
    platform::Canvas& screen = window_canvas();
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
    window_frames(state, [&](platform::Canvas& screen) { fireworks.next(screen); });
}

// The share of a core that a frame loop takes, this process's and the display's together, over
// three seconds of frames each followed by the animations' frame wait.
template <typename Frame>
void loop_share(benchmark::State& state, Frame frame) {
    platform::Canvas& screen = window_canvas();
    for (auto _ : state) {
        const double program_before = processor_seconds();
        const auto server_before = e2e::processor_time(display_pid);
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        while (std::chrono::steady_clock::now() - start < 3s) {
            platform::take_events();
            frame(screen);
            platform::present(screen);
            platform::FrameTimer().tick(60);
            ++frames;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double program = (processor_seconds() - program_before) / wall;
        const double server =
            std::chrono::duration<double>(e2e::processor_time(display_pid) - server_before).count() / wall;
        state.counters["program_percent"] = 100 * program;
        state.counters["display_percent"] = 100 * server;
        state.counters["together_percent"] = 100 * (program + server);
        state.counters["frames_a_second"] = frames / wall;
        state.SetIterationTime(wall);
    }
}

void BM_ClearPresentShare(benchmark::State& state) { loop_share(state, frames::whole_clear); }

void BM_CelestialShare(benchmark::State& state) { loop_share(state, frames::CelestialFrames{}); }

// At the graphics library's own ticks, as the animation spawns by them.
void BM_FireworksShare(benchmark::State& state) {
    frames::FireworksFrames fireworks;
    loop_share(state, [&](platform::Canvas& screen) { fireworks.at(screen, SDL_GetTicks64()); });
}

// The same loops while nobody sees the window, as when it is minimized: the objects move on, the
// drawing and the present are left undone.
template <typename Frame>
void unseen_share(benchmark::State& state, Frame frame) {
    window_canvas().set_seen(false);
    loop_share(state, frame);
    window_canvas().set_seen(true);
}

// The floor of those: a loop of the event pass and the frame wait alone.
void BM_MinimizedEmptyShare(benchmark::State& state) {
    unseen_share(state, [](platform::Canvas&) {});
}

void BM_MinimizedCelestialShare(benchmark::State& state) { unseen_share(state, frames::CelestialFrames{}); }

void BM_MinimizedFireworksShare(benchmark::State& state) {
    frames::FireworksFrames fireworks;
    unseen_share(state, [&](platform::Canvas& screen) { fireworks.at(screen, SDL_GetTicks64()); });
}

// The present of N small boxes, 13 × 13 as a firework's, against the whole frame's: where the
// present's threshold of boxes comes from.
void BM_WindowBoxes(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    std::vector<SDL_Rect> boxes(static_cast<std::size_t>(state.range(0)));
    for (SDL_Rect& box : boxes) {
        box = {platform::random_int(0, WIDTH - 13), platform::random_int(0, HEIGHT - 13), 13, 13};
    }
    platform::clear(screen, frames::BLACK);
    for (auto _ : state) {
        platform::take_events();
        SDL_UpdateWindowSurfaceRects(platform::program_window(), boxes.data(), static_cast<int>(boxes.size()));
    }
}

// The present of eight bands that together cover a share of the window (in per cent): where
// the present's threshold of area comes from.
void BM_WindowBoxArea(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    const int height = static_cast<int>(HEIGHT * state.range(0) / 100 / 8);
    std::vector<SDL_Rect> bands;
    for (int i = 0; i < 8; ++i) {
        bands.push_back({0, i * HEIGHT / 8, WIDTH, height});
    }
    platform::clear(screen, frames::BLACK);
    for (auto _ : state) {
        platform::take_events();
        SDL_UpdateWindowSurfaceRects(platform::program_window(), bands.data(), static_cast<int>(bands.size()));
    }
}

// From the program's start to its first menu frame on screen, in a private Xvfb; polled,
// so an upper bound to within a poll and a capture.
void BM_StartToMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        e2e::Program program;
        const bool shown =
            program.wait_for_window() &&
            e2e::eventually(
                [&] {
                    const e2e::Image image = program.capture();
                    return std::ranges::any_of(image.pixels, [](e2e::Rgb pixel) { return !pixel.is_black(); });
                },
                5s);
        if (!shown) {
            state.SkipWithError("the menu never showed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
// Each repetition starts the program ten times: three are enough.
BENCHMARK(BM_StartToMenuFrame)->UseManualTime()->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The menu's share of a core, and the X server's for it, over a few seconds of the menu shown
// in a private Xvfb: a still menu presents nothing, and its loop waits for each refresh.
void BM_MenuCpuShare(benchmark::State& state) {
    // On a screen larger than the scene, under openbox, full screen by F11.
    const bool larger = SCREEN.width > WIDTH;
    for (auto _ : state) {
        e2e::XServer server({SCREEN.width, SCREEN.height, 24, larger, 0});
        e2e::Program program(server);
        bool shown = program.wait_for_window() &&
                     e2e::eventually([&] { return !e2e::find_bands(program.capture()).empty(); }, 5s);
        if (shown && larger) {
            program.press("F11");
            shown = e2e::eventually([&] { return program.client_area().width == SCREEN.width; }, 5s);
        }
        if (!shown) {
            state.SkipWithError("the menu never showed");
            return;
        }
        // The whole frames of the start and of F11 are shown; the still menu is measured after.
        std::this_thread::sleep_for(1s);
        const auto program_before = e2e::processor_time(program.pid());
        const auto server_before = e2e::processor_time(server.pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(3s);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double program_share =
            std::chrono::duration<double>(e2e::processor_time(program.pid()) - program_before).count() / wall;
        const double server_share =
            std::chrono::duration<double>(e2e::processor_time(server.pid()) - server_before).count() / wall;
        state.counters["program_percent"] = 100 * program_share;
        state.counters["display_percent"] = 100 * server_share;
        state.counters["together_percent"] = 100 * (program_share + server_share);
        state.SetIterationTime(wall);
        program.press("Escape");
        program.wait_for_exit();
    }
}
BENCHMARK(BM_MenuCpuShare)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    std::optional<e2e::XServer> x_server;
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
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::RegisterBenchmark("BM_WindowClearPresent", BM_WindowClearPresent);
    benchmark::RegisterBenchmark("BM_WindowCelestialFrame", BM_WindowCelestialFrame);
    benchmark::RegisterBenchmark("BM_WindowFireworksFrame", BM_WindowFireworksFrame);
    benchmark::RegisterBenchmark("BM_WindowBoxes", BM_WindowBoxes)->RangeMultiplier(2)->Range(32, 2048);
    benchmark::RegisterBenchmark("BM_WindowBoxArea", BM_WindowBoxArea)->DenseRange(25, 100, 25);
    using Loop = void (*)(benchmark::State&);
    for (const auto& [name, loop] :
         {std::pair<const char*, Loop>{"BM_ClearPresentShare", BM_ClearPresentShare},
          std::pair<const char*, Loop>{"BM_CelestialShare", BM_CelestialShare},
          std::pair<const char*, Loop>{"BM_FireworksShare", BM_FireworksShare},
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
    SDL_Quit();
    return 0;
}
