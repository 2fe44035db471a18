// The fireworks as the real-window suites expect them: their colours, their discs, their rise.
#pragma once

#include "expect_scene.h"
#include "harness.h"

namespace e2e {

inline constexpr Rgb FIREWORK_COLOURS[] = {{255, 255, 0}, {255, 165, 0}, {255, 0, 0}};

// A firework's disc: yellow, orange or red.
bool is_firework(const Blob& blob);

// Fireworks drawn, and nothing but fireworks.
bool shows_fireworks_alone(const Image& image);

// The fireworks, once their caption shows: round yellow, orange and red discs that rise.
void expect_discs_of_the_fireworks_colours_rising(Program& program);
void expect_discs_of_the_fireworks_colours_rising(const Look& look);

}  // namespace e2e
