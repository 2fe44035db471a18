// Where the window benchmarks run: a private Xvfb of the scene's size or ANIMACOES_BENCH_SCREEN's,
// or with ANIMACOES_BENCH_DISPLAY=sway a private headless sway, its output at ANIMACOES_BENCH_SCALE;
// with ANIMACOES_BENCH_HOST=1, in the Xvfb, in a window of the benchmark's own as a screensaver's
// host makes one.
#pragma once

#include "harness.h"
#include "scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bench_display {

constexpr int WIDTH = scene::WIDTH;
constexpr int HEIGHT = scene::HEIGHT;

// The screen of the private Xvfb: the scene's size, or ANIMACOES_BENCH_SCREEN (such as
// 3840x2160), where the window benchmarks fill it at the scale it gives.
inline e2e::Screen bench_screen() {
    e2e::Screen screen;
    if (const char* size = std::getenv("ANIMACOES_BENCH_SCREEN")) {
        std::sscanf(size, "%dx%d", &screen.width, &screen.height);
    }
    return screen;
}

inline const e2e::Screen SCREEN = bench_screen();

inline bool on_wayland() {
    const char* display = std::getenv("ANIMACOES_BENCH_DISPLAY");
    return display && std::string_view(display) == "sway";
}

inline int output_scale() {
    const char* scale = std::getenv("ANIMACOES_BENCH_SCALE");
    return scale ? std::max(1, std::atoi(scale)) : 1;
}

inline bool in_host_window() {
    const char* host = std::getenv("ANIMACOES_BENCH_HOST");
    return !on_wayland() && host && std::string_view(host) == "1";
}

}  // namespace bench_display
