// The animations' loops in the program's window on Windows, for wine_bench: three seconds of the
// loop its argument names (clear-present, celestial or fireworks), then on stdout the frames, the
// wall's seconds and this process's processor seconds.
#include "frames.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/window.h"
#include "scene.h"
#include "turns.h"

#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

using namespace std::chrono_literals;

template <typename Turn>
void report(renderer::Canvas& screen, Turn turn) {
    const turns::Measure measured = turns::measure(screen, turn, 3s);
    std::printf("frames %d wall %.6f processor %.6f\n", measured.frames, measured.wall_seconds,
                measured.processor_seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    platform::system::start_process();
    const std::string_view loop = argc > 1 ? argv[1] : "";
    if (loop != "clear-present" && loop != "celestial" && loop != "fireworks") {
        std::fprintf(stderr, "usage: share_bench clear-present|celestial|fireworks\n");
        return 2;
    }
    renderer::Canvas& screen = *platform::start_display("animacoes benchmark", scene::WIDTH, scene::HEIGHT);
    // The first whole frame touches every page of the window's memory: not measured.
    frames::whole_clear(screen);
    platform::present(screen);
    if (loop == "clear-present") {
        report(screen, turns::presented_and_waited(frames::whole_clear));
    } else if (loop == "celestial") {
        report(screen, turns::celestial_turn());
    } else {
        report(screen, turns::fireworks_turn());
    }
    platform::shut_down_and_exit();
}
