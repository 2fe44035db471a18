// The animations' loops of the Windows build under Wine, in a private Xvfb of the scene's size:
// share_bench.exe runs each loop in its window and reports its frames and its processor time; the
// shares of wineserver and of the X server, measured meanwhile, go with its own.
#include "harness.h"
#include "report.h"
#include "scene.h"
#include "wine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

e2e::XServer* x_server = nullptr;

// The share's counters of one loop, named as the Linux benchmarks name theirs.
void wine_share(benchmark::State& state, const char* loop) {
    for (auto _ : state) {
        e2e::Wine wine(*x_server);
        const std::filesystem::path bench = wine.unpacked() / "share_bench.exe";
        std::filesystem::copy_file(e2e::windows_build() / "share_bench.exe", bench);
        auto answer = std::async(std::launch::async, [&] { return wine.answer(bench, {loop}); });
        // The loop runs three seconds from its window's first frame; the servers are measured over
        // two of them, from half a second in.
        if (!e2e::eventually([&] { return e2e::find_window_captioned(*x_server, "animacoes benchmark") != 0; }, 30s)) {
            state.SkipWithError("share_bench.exe showed no window");
            answer.wait();
            return;
        }
        std::this_thread::sleep_for(500ms);
        const pid_t wineserver = wine.server_pid();
        const auto wineserver_before = e2e::processor_time(wineserver);
        const auto x_before = e2e::processor_time(x_server->pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(2s);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double wineserver_share =
            std::chrono::duration<double>(e2e::processor_time(wineserver) - wineserver_before).count() / wall;
        const double x_share =
            std::chrono::duration<double>(e2e::processor_time(x_server->pid()) - x_before).count() / wall;
        const e2e::Wine::Answer answered = answer.get();
        int frames = 0;
        double loop_wall = 0;
        double processor = 0;
        if (answered.status != 0 || std::sscanf(answered.output.c_str(), "frames %d wall %lf processor %lf", &frames,
                                                &loop_wall, &processor) != 3) {
            state.SkipWithError(("share_bench.exe failed: " + answered.errors).c_str());
            return;
        }
        const double program_share = processor / loop_wall;
        state.counters["program_percent"] = 100 * program_share;
        state.counters["wineserver_percent"] = 100 * wineserver_share;
        state.counters["display_percent"] = 100 * x_share;
        state.counters["together_percent"] = 100 * (program_share + wineserver_share + x_share);
        state.counters["frames_a_second"] = frames / loop_wall;
        state.SetIterationTime(loop_wall);
    }
}

}  // namespace

int main(int argc, char** argv) {
    e2e::XServer server({scene::WIDTH, scene::HEIGHT, 24, false, 0});
    x_server = &server;
    std::printf("Wine in Xvfb, screen %d x %d\n", scene::WIDTH, scene::HEIGHT);
    for (const auto& [name, loop] :
         {std::pair{"BM_ClearPresentShare", "clear-present"}, std::pair{"BM_CelestialShare", "celestial"},
          std::pair{"BM_FireworksShare", "fireworks"}}) {
        benchmark::RegisterBenchmark(name, wine_share, loop)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    report::GoalReporter reporter(report::Screen::wine);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
