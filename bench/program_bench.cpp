// The real program, started as a user starts it, in a private Xvfb of its own: its start-up to the
// first menu frame, and a still menu's share of a core.
#include "bench_display.h"
#include "harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using bench_display::SCREEN;
using bench_display::WIDTH;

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
