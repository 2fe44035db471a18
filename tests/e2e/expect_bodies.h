// The celestial bodies as the real-window suites expect them: their shades, their spread, their drift.
#pragma once

#include "expect_scene.h"
#include "harness.h"

namespace e2e {

// A celestial body's shade: a grey of 100 to 255.
bool is_grey_body(Rgb pixel);

// Celestial bodies drawn, and spread over the whole picture, a screen whose shape the scene takes
// (a host's window, a full screen): their ink reaches within 1 % (2 px at least) of each edge.
bool shows_bodies_over(const Image& image);

// The bodies, once their caption shows: 750 to 1000 grey discs, nearly all at most 11 px across,
// that drift, each found again within a second's drift.
void expect_about_a_thousand_grey_discs_drifting_slowly(Program& program);
void expect_about_a_thousand_grey_discs_drifting_slowly(const Look& look);

}  // namespace e2e
