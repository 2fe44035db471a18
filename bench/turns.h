// The animations' loops as the share benchmarks run them, in the program's window on Linux and on
// Windows: each turn the event pass, a frame, its present and the frame wait.
#pragma once

#include "frames.h"
#include "platform/events.h"
#include "platform/frame_timer.h"
#include "platform/present.h"
#include "processor_seconds.h"

#include <SDL.h>

#include <chrono>
#include <vector>

namespace turns {

// A turn of the benchmark's own: a frame, presented, then the animations' frame wait.
template <typename Frame>
auto presented_and_waited(Frame frame) {
    return [frame](renderer::Canvas& screen) mutable {
        frame(screen);
        platform::present(screen);
        platform::FrameTimer().tick(celestial_bodies_animation::FRAME_RATE);
    };
}

// The animations' own turns.
inline auto celestial_turn() {
    return [bodies = frames::CelestialFrames{}.bodies](renderer::Canvas& screen) mutable {
        celestial_bodies_animation::show_next_frame(screen, bodies);
    };
}

// At the graphics library's own ticks, as the animation spawns by them.
inline auto fireworks_turn() {
    return [list = std::vector<fireworks_animation::Firework>{}](renderer::Canvas& screen) mutable {
        fireworks_animation::show_next_frame(screen, list, SDL_GetTicks64());
    };
}

// What some seconds of turns took: their count, the wall's seconds and this process's.
struct Measure {
    int frames = 0;
    double wall_seconds = 0;
    double processor_seconds = 0;
};

template <typename Turn>
Measure measure(renderer::Canvas& screen, Turn turn, std::chrono::duration<double> length) {
    Measure measured;
    const double processor_before = processor_seconds();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < length) {
        platform::take_events();
        turn(screen);
        ++measured.frames;
    }
    measured.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measured.processor_seconds = processor_seconds() - processor_before;
    return measured;
}

}  // namespace turns
