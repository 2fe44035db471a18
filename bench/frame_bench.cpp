// What a frame costs: each screen's frame on a surface of the scene's size against the bare clear, the
// disc routine against SDL2_gfx, and, with a display, the same frames presented in a window.
#include "celestial_bodies_animation.h"
#include "fireworks_animation.h"
#include "menu.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/disc.h"
#include "platform/events.h"
#include "platform/font.h"
#include "platform/frame_timer.h"
#include "platform/present.h"
#include "platform/random.h"
#include "platform/window.h"

#include "harness.h"
#include "scene.h"
#include "surface_ptr.h"

#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int WIDTH = scene::WIDTH;
constexpr int HEIGHT = scene::HEIGHT;
constexpr platform::Color BLACK{0, 0, 0};

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// The pixel format of the window on a 24-bit X display.
SurfacePtr frame_surface() {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888));
}

struct Disc {
    int x, y, radius;
    platform::Color color;
};

std::vector<Disc> random_discs() {
    std::vector<Disc> discs(1000);
    for (Disc& disc : discs) {
        disc = {platform::random_int(0, WIDTH),
                platform::random_int(0, HEIGHT),
                platform::random_int(1, 5),
                {200, 200, 200}};
    }
    return discs;
}

// A tick step of 2 ms passes the spawn test one frame in five: about 22 fireworks in flight.
constexpr std::uint64_t TICK_STEP = 2;

void warm_up(std::vector<fireworks_animation::Firework>& list, platform::Canvas& canvas, std::uint64_t& ticks) {
    for (int i = 0; i < 2000; ++i) {
        fireworks_animation::frame(canvas, list, ticks += TICK_STEP);
    }
}

void BM_Clear(benchmark::State& state) {
    auto surface = frame_surface();
    platform::Canvas canvas(surface.get());
    for (auto _ : state) {
        // A surface the canvas has not drawn: the whole of it is cleared, as every frame once was.
        canvas.retarget(surface.get());
        platform::clear(canvas, BLACK);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Clear);

// Frames of each animation in a canvas, as its loop draws them, without the present.
void celestial_frames(benchmark::State& state, platform::Canvas& canvas) {
    std::vector<celestial_bodies_animation::CelestialBody> bodies(celestial_bodies_animation::BODY_COUNT);
    for (auto _ : state) {
        celestial_bodies_animation::update_all(bodies);
        celestial_bodies_animation::draw_all(canvas, bodies);
        benchmark::ClobberMemory();
    }
}

void fireworks_frames(benchmark::State& state, platform::Canvas& canvas) {
    std::vector<fireworks_animation::Firework> list;
    std::uint64_t ticks = 0;
    warm_up(list, canvas, ticks);
    std::size_t in_flight = 0;
    for (auto _ : state) {
        fireworks_animation::frame(canvas, list, ticks += TICK_STEP);
        in_flight += list.size();
        benchmark::ClobberMemory();
    }
    state.counters["in_flight"] = static_cast<double>(in_flight) / static_cast<double>(state.iterations());
}

void BM_CelestialFrame(benchmark::State& state) {
    auto surface = frame_surface();
    platform::Canvas canvas(surface.get());
    celestial_frames(state, canvas);
}
BENCHMARK(BM_CelestialFrame);

void BM_FireworksFrame(benchmark::State& state) {
    auto surface = frame_surface();
    platform::Canvas canvas(surface.get());
    fireworks_frames(state, canvas);
}
BENCHMARK(BM_FireworksFrame);

// The same frames in a 1366 × 768 window, the scene scaled by 0.711: fewer pixels to fill.
SurfacePtr laptop_surface() {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 1366, 768, 32, SDL_PIXELFORMAT_RGB888));
}

void BM_ScaledCelestialFrame(benchmark::State& state) {
    const SurfacePtr surface = laptop_surface();
    platform::Canvas canvas(surface.get(), WIDTH, HEIGHT);
    celestial_frames(state, canvas);
}
BENCHMARK(BM_ScaledCelestialFrame);

void BM_ScaledFireworksFrame(benchmark::State& state) {
    const SurfacePtr surface = laptop_surface();
    platform::Canvas canvas(surface.get(), WIDTH, HEIGHT);
    fireworks_frames(state, canvas);
}
BENCHMARK(BM_ScaledFireworksFrame);

void BM_MenuFrame(benchmark::State& state) {
    auto surface = frame_surface();
    TTF_Init();
    TTF_Font* font =
        TTF_OpenFont(platform::default_font_candidates().front().c_str(), menu::font_points(menu::FONT_SIZE));
    if (!font) {
        state.SkipWithError("the font did not open");
        return;
    }
    platform::Canvas canvas(surface.get());
    const menu::ScreenLent lent(canvas);
    for (auto _ : state) {
        menu::draw_menu(font);
        benchmark::ClobberMemory();
    }
    TTF_CloseFont(font);
    TTF_Quit();
}
BENCHMARK(BM_MenuFrame);

void BM_Disc(benchmark::State& state) {
    auto surface = frame_surface();
    const std::vector<Disc> discs = random_discs();
    for (auto _ : state) {
        for (const Disc& disc : discs) {
            platform::fill_disc(surface.get(), disc.x, disc.y, disc.radius, disc.color);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Disc);

void BM_DiscSdl2Gfx(benchmark::State& state) {
    auto surface = frame_surface();
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    const std::vector<Disc> discs = random_discs();
    for (auto _ : state) {
        for (const Disc& disc : discs) {
            filledCircleRGBA(renderer.get(), static_cast<Sint16>(disc.x), static_cast<Sint16>(disc.y),
                             static_cast<Sint16>(disc.radius), disc.color.r, disc.color.g, disc.color.b, 255);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DiscSdl2Gfx);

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
const e2e::XServer* bench_server = nullptr;

// In the real window, made as large as the screen: the program's own present path, one frame per
// iteration, no wait.
platform::Canvas& window_canvas() {
    static platform::Canvas* canvas = [] {
        platform::Canvas* made = platform::start_display("animacoes benchmark", WIDTH, HEIGHT);
        SDL_SetWindowSize(platform::program_window(), SCREEN.width, SCREEN.height);
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (made->surface()->w != SCREEN.width && std::chrono::steady_clock::now() < end) {
            platform::take_events();
            std::this_thread::sleep_for(1ms);
        }
        return made;
    }();
    return *canvas;
}

void BM_WindowClearPresent(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    for (auto _ : state) {
        platform::take_events();
        // As after a resize: the whole frame cleared and shown, the floor of every frame.
        screen.retarget(screen.surface());
        platform::clear(screen, BLACK);
        platform::present(screen);
    }
}

void BM_WindowCelestialFrame(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    std::vector<celestial_bodies_animation::CelestialBody> bodies(celestial_bodies_animation::BODY_COUNT);
    for (auto _ : state) {
        platform::take_events();
        celestial_bodies_animation::update_all(bodies);
        celestial_bodies_animation::draw_all(screen, bodies);
        platform::present(screen);
    }
}

void BM_WindowFireworksFrame(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    std::vector<fireworks_animation::Firework> list;
    std::uint64_t ticks = 0;
    warm_up(list, screen, ticks);
    for (auto _ : state) {
        platform::take_events();
        fireworks_animation::frame(screen, list, ticks += TICK_STEP);
        platform::present(screen);
    }
}

// This process's processor time so far, to the nanosecond: /proc counts in ticks of 10 ms.
double processor_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The share of a core that a frame loop takes, this process's and the X server's together, over
// three seconds of frames each followed by the animations' frame wait.
template <typename Frame>
void loop_share(benchmark::State& state, Frame frame) {
    for (auto _ : state) {
        const double program_before = processor_seconds();
        const auto server_before = e2e::processor_time(bench_server->pid());
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        while (std::chrono::steady_clock::now() - start < 3s) {
            platform::take_events();
            frame();
            platform::FrameTimer().tick(60);
            ++frames;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double program = (processor_seconds() - program_before) / wall;
        const double server =
            std::chrono::duration<double>(e2e::processor_time(bench_server->pid()) - server_before).count() / wall;
        state.counters["program_percent"] = 100 * program;
        state.counters["x_server_percent"] = 100 * server;
        state.counters["together_percent"] = 100 * (program + server);
        state.counters["frames_a_second"] = frames / wall;
        state.SetIterationTime(wall);
    }
}

void BM_ClearPresentShare(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    loop_share(state, [&] {
        screen.retarget(screen.surface());
        platform::clear(screen, BLACK);
        platform::present(screen);
    });
}

void BM_CelestialShare(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    std::vector<celestial_bodies_animation::CelestialBody> bodies(celestial_bodies_animation::BODY_COUNT);
    loop_share(state, [&] {
        celestial_bodies_animation::update_all(bodies);
        celestial_bodies_animation::draw_all(screen, bodies);
        platform::present(screen);
    });
}

void BM_FireworksShare(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    std::vector<fireworks_animation::Firework> list;
    loop_share(state, [&] {
        fireworks_animation::frame(screen, list, SDL_GetTicks64());
        platform::present(screen);
    });
}

// The animations' frame wait, a new timer asked at once for 60 frames a second: how far past the
// whole period of 1000/60 ms it ends, the share of waits late by more than 0.1 ms, and the
// processor time a wait takes.
void BM_FrameWait(benchmark::State& state) {
    double most_over = 0;
    int late = 0;
    const double processor_start = processor_seconds();
    for (auto _ : state) {
        const std::uint64_t start = platform::steady_nanoseconds();
        platform::FrameTimer().tick(60);
        const double waited = static_cast<double>(platform::steady_nanoseconds() - start);
        state.SetIterationTime(waited / 1e9);
        most_over = std::max(most_over, waited - 1e9 / 60);
        late += waited - 1e9 / 60 > 1e5;
    }
    const double processor = processor_seconds() - processor_start;
    state.counters["most_over_us"] = most_over / 1e3;
    state.counters["late_percent"] = 100.0 * late / static_cast<double>(state.iterations());
    state.counters["processor_us_a_wait"] = 1e6 * processor / static_cast<double>(state.iterations());
}
// 300 waits tell a share of 1 %; one repetition of them is enough.
BENCHMARK(BM_FrameWait)->UseManualTime()->Iterations(300)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The present of N small boxes, 13 × 13 as a firework's, against the whole frame's: where the
// present's threshold of boxes comes from.
void BM_WindowBoxes(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    SDL_Window* window = platform::program_window();
    std::vector<SDL_Rect> boxes(static_cast<std::size_t>(state.range(0)));
    for (SDL_Rect& box : boxes) {
        box = {platform::random_int(0, WIDTH - 13), platform::random_int(0, HEIGHT - 13), 13, 13};
    }
    platform::clear(screen, BLACK);
    for (auto _ : state) {
        platform::take_events();
        SDL_UpdateWindowSurfaceRects(window, boxes.data(), static_cast<int>(boxes.size()));
    }
}

// The present of eight bands that together cover a share of the window (in per cent): where
// the present's threshold of area comes from.
void BM_WindowBoxArea(benchmark::State& state) {
    platform::Canvas& screen = window_canvas();
    SDL_Window* window = platform::program_window();
    const int height = static_cast<int>(HEIGHT * state.range(0) / 100 / 8);
    std::vector<SDL_Rect> bands;
    for (int i = 0; i < 8; ++i) {
        bands.push_back({0, i * HEIGHT / 8, WIDTH, height});
    }
    platform::clear(screen, BLACK);
    for (auto _ : state) {
        platform::take_events();
        SDL_UpdateWindowSurfaceRects(window, bands.data(), static_cast<int>(bands.size()));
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
// in a private Xvfb: its present waits for each refresh, so both stay small.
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
        state.counters["x_server_percent"] = 100 * server_share;
        state.counters["together_percent"] = 100 * (program_share + server_share);
        state.SetIterationTime(wall);
        program.press("Escape");
        program.wait_for_exit();
    }
}
BENCHMARK(BM_MenuCpuShare)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

// Prints, after the usual table, each frame's cost as a multiple of its floor's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median of each benchmark; otherwise its one run.
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && !run.error_occurred) {
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
            if (run.counters.contains("together_percent")) {
                shares_[run.run_name.function_name] = run.counters.at("together_percent");
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-52s %8s  %s\n", "ratio", "measured", "target");
        if (SCREEN.width == WIDTH) {
            ratio("BM_CelestialFrame", "BM_Clear", "<= 1.15");
            ratio("BM_FireworksFrame", "BM_Clear", "<= 1.03");
            ratio("BM_ScaledCelestialFrame", "BM_CelestialFrame", "<= 1.0 (at most 1.3)");
            ratio("BM_ScaledFireworksFrame", "BM_FireworksFrame", "<= 1.0 (at most 1.3)");
            ratio("BM_MenuFrame", "BM_Clear", "");
            ratio("BM_DiscSdl2Gfx", "BM_Disc", ">= 10");
            ratio("BM_WindowCelestialFrame", "BM_WindowClearPresent", "<= 0.5");
            ratio("BM_WindowFireworksFrame", "BM_WindowClearPresent", "<= 0.5");
        } else {
            ratio("BM_WindowCelestialFrame", "BM_WindowClearPresent", "<= 0.25");
            ratio("BM_WindowFireworksFrame", "BM_WindowClearPresent", "<= 0.25");
        }
        if (seconds_.contains("BM_FrameWait")) {
            // In the benchmark's own unit, milliseconds.
            std::printf("%-52s %8.3f  1000/60 = 16.667, within 0.1\n", "BM_FrameWait, ms", seconds_["BM_FrameWait"]);
        }
        share("BM_MenuCpuShare", "menu", "<= 10%");
        share("BM_ClearPresentShare", "bare clear and present", "");
        share("BM_CelestialShare", "celestial bodies", "<= the bare clear and present's");
        share("BM_FireworksShare", "fireworks", SCREEN.width == WIDTH ? "<= 2%" : "<= the bare clear and present's");
    }

private:
    void ratio(const std::string& frame, const std::string& floor, const char* target) {
        if (seconds_.contains(frame) && seconds_.contains(floor)) {
            std::printf("%-52s %8.3f  %s\n", (frame + " / " + floor).c_str(), seconds_[frame] / seconds_[floor],
                        target);
        }
    }
    void share(const std::string& benchmark, const char* what, const char* target) {
        if (shares_.contains(benchmark)) {
            std::printf("%-52s %7.1f%%  %s\n", (std::string(what) + " and X server, share of a core").c_str(),
                        shares_[benchmark], target);
        }
    }
    std::map<std::string, double> seconds_;
    std::map<std::string, double> shares_;
};

}  // namespace

int main(int argc, char** argv) {
    // The window benchmarks run in a private Xvfb of the scene's size, or ANIMACOES_BENCH_SCREEN's.
    const e2e::XServer server({SCREEN.width, SCREEN.height, 24, false, 0});
    bench_server = &server;
    setenv("DISPLAY", server.display_name().c_str(), 1);
    std::printf("Screen %d x %d\n", SCREEN.width, SCREEN.height);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    {
        benchmark::RegisterBenchmark("BM_WindowClearPresent", BM_WindowClearPresent);
        benchmark::RegisterBenchmark("BM_WindowCelestialFrame", BM_WindowCelestialFrame);
        benchmark::RegisterBenchmark("BM_WindowFireworksFrame", BM_WindowFireworksFrame);
        benchmark::RegisterBenchmark("BM_WindowBoxes", BM_WindowBoxes)->RangeMultiplier(2)->Range(32, 2048);
        benchmark::RegisterBenchmark("BM_WindowBoxArea", BM_WindowBoxArea)->DenseRange(25, 100, 25);
        using Loop = void (*)(benchmark::State&);
        for (const auto& [name, loop] : {std::pair<const char*, Loop>{"BM_ClearPresentShare", BM_ClearPresentShare},
                                         std::pair<const char*, Loop>{"BM_CelestialShare", BM_CelestialShare},
                                         std::pair<const char*, Loop>{"BM_FireworksShare", BM_FireworksShare}}) {
            benchmark::RegisterBenchmark(name, loop)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(1)
                ->Unit(benchmark::kSecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
