// The frames that the benchmarks measure, each written once: drawn into a canvas as the
// animations' loops draw them, without the present, which the window benchmarks add.
#pragma once

#include "celestial_bodies_animation.h"
#include "fireworks_animation.h"
#include "renderer/canvas.h"
#include "renderer/color.h"
#include "scene.h"

#include <cstdint>
#include <vector>

namespace frames {

constexpr renderer::Color BLACK{0, 0, 0};

// As after a resize: the whole frame cleared, the floor of every frame.
inline void whole_clear(renderer::Canvas& canvas) {
    canvas.retarget(canvas.surface());
    renderer::clear(canvas, BLACK);
}

// The thousand bodies moved and drawn.
struct CelestialFrames {
    std::vector<celestial_bodies_animation::CelestialBody> bodies =
        std::vector<celestial_bodies_animation::CelestialBody>(celestial_bodies_animation::BODY_COUNT);
    void operator()(renderer::Canvas& canvas) {
        celestial_bodies_animation::update_all(bodies);
        celestial_bodies_animation::draw_all(canvas, bodies);
    }
};

// One fireworks frame at a tick count: stepped by TICK_STEP for frames without a wait, or the
// graphics library's own where each frame waits as the animation's does.
struct FireworksFrames {
    // A tick step of 2 ms passes the spawn test one frame in five: about 22 fireworks in flight.
    static constexpr std::uint64_t TICK_STEP = 2;

    std::vector<fireworks_animation::Firework> list;
    std::uint64_t ticks = 0;

    // 2000 frames, so that the list is as full as it stays.
    void warm_up(renderer::Canvas& canvas) {
        for (int i = 0; i < 2000; ++i) {
            next(canvas);
        }
    }
    void next(renderer::Canvas& canvas) { fireworks_animation::frame(canvas, list, ticks += TICK_STEP); }
    void at(renderer::Canvas& canvas, std::uint64_t now) { fireworks_animation::frame(canvas, list, now); }
};

}  // namespace frames
