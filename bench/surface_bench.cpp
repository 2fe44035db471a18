// The benchmarks that need no display: frames drawn into a surface, the discs against SDL2_gfx's,
// and the frame wait.
#include "frames.h"
#include "menu.h"
#include "menu_font.h"
#include "platform/clock.h"
#include "platform/frame_timer.h"
#include "platform/random.h"
#include "platform/wayland/present_cost.h"
#include "platform/x11/present_cost.h"
#include "processor_seconds.h"
#include "renderer/disc.h"
#include "report.h"
#include "surface_ptr.h"

#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int WIDTH = scene::WIDTH;
constexpr int HEIGHT = scene::HEIGHT;

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// The pixel format of the window on a 24-bit X display.
SurfacePtr frame_surface(int width = WIDTH, int height = HEIGHT) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
}

struct Disc {
    int x, y, radius;
    renderer::Color color;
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

void BM_Clear(benchmark::State& state) {
    auto surface = frame_surface();
    renderer::Canvas canvas(surface.get());
    for (auto _ : state) {
        // A surface the canvas has not drawn: the whole of it is cleared, as every frame once was.
        frames::whole_clear(canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Clear);

void celestial_frames(benchmark::State& state, renderer::Canvas& canvas) {
    frames::CelestialFrames frame;
    for (auto _ : state) {
        frame(canvas);
        benchmark::ClobberMemory();
    }
}

void fireworks_frames(benchmark::State& state, renderer::Canvas& canvas) {
    frames::FireworksFrames frame;
    frame.warm_up(canvas);
    std::size_t in_flight = 0;
    for (auto _ : state) {
        frame.next(canvas);
        in_flight += frame.list.size();
        benchmark::ClobberMemory();
    }
    state.counters["in_flight"] = static_cast<double>(in_flight) / static_cast<double>(state.iterations());
}

void BM_CelestialFrame(benchmark::State& state) {
    auto surface = frame_surface();
    renderer::Canvas canvas(surface.get());
    celestial_frames(state, canvas);
}
BENCHMARK(BM_CelestialFrame);

void BM_FireworksFrame(benchmark::State& state) {
    auto surface = frame_surface();
    renderer::Canvas canvas(surface.get());
    fireworks_frames(state, canvas);
}
BENCHMARK(BM_FireworksFrame);

// A celestial frame and its changed boxes joined by a present path's cost: what the joining takes
// beside BM_CelestialFrame, the boxes a frame presents and the present's modelled cost, at the
// scene's size and at scale 2.
void celestial_present_boxes(benchmark::State& state, const renderer::PresentCost& cost, int scale) {
    const SurfacePtr surface = frame_surface(WIDTH * scale, HEIGHT * scale);
    renderer::Canvas canvas(surface.get(), WIDTH, HEIGHT);
    frames::CelestialFrames frame;
    double boxes = 0;
    double modelled = 0;
    double whole = 0;
    for (auto _ : state) {
        frame(canvas);
        const auto joined = canvas.record().changed_boxes(cost);
        boxes += static_cast<double>(joined.size());
        modelled += cost.of(joined);
        whole += cost.of_whole(surface->w, surface->h);
        benchmark::ClobberMemory();
    }
    state.counters["boxes"] = boxes / static_cast<double>(state.iterations());
    state.counters["modelled_us"] = modelled / 1e3 / static_cast<double>(state.iterations());
    state.counters["of_whole"] = modelled / whole;
}

// The same frames in a 1366 × 768 window, the scene scaled by 0.711: fewer pixels to fill.
void BM_ScaledCelestialFrame(benchmark::State& state) {
    const SurfacePtr surface = frame_surface(1366, 768);
    renderer::Canvas canvas(surface.get(), WIDTH, HEIGHT);
    celestial_frames(state, canvas);
}
BENCHMARK(BM_ScaledCelestialFrame);

void BM_ScaledFireworksFrame(benchmark::State& state) {
    const SurfacePtr surface = frame_surface(1366, 768);
    renderer::Canvas canvas(surface.get(), WIDTH, HEIGHT);
    fireworks_frames(state, canvas);
}
BENCHMARK(BM_ScaledFireworksFrame);

void BM_MenuFrame(benchmark::State& state) {
    auto surface = frame_surface();
    TTF_Font* font = menu_font::open();
    if (!font) {
        state.SkipWithError("the font did not open");
        return;
    }
    renderer::Canvas canvas(surface.get());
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
            renderer::fill_disc(surface.get(), disc.x, disc.y, disc.radius, disc.color);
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

}  // namespace

int main(int argc, char** argv) {
    for (const auto& [name, cost] :
         {std::pair{"Alone", renderer::PresentCost{0, 1, 1, 1, true}},
          std::pair{"Wayland", platform::wayland::BUFFERS_COST}, std::pair{"X11", platform::x11::SHARED_BOXES_COST}}) {
        for (const int scale : {1, 2}) {
            benchmark::RegisterBenchmark(
                (std::string("BM_CelestialPresentBoxes/") + name + "/scale:" + std::to_string(scale)).c_str(),
                [cost, scale](benchmark::State& state) { celestial_present_boxes(state, cost, scale); });
        }
    }
    benchmark::Initialize(&argc, argv);
    report::GoalReporter reporter(report::Screen::scene);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
