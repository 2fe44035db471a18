// What the real-window suites expect alike: the scene's place in a window, the menu's rows, the
// bodies' shades, the ordinary ending.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace e2e {

inline constexpr const char* MENU_CAPTION = "Escolha uma Animação";
inline constexpr const char* BODIES_CAPTION = "Movimento dos Astros Celestes";
inline constexpr const char* FIREWORKS_CAPTION = "Fogos de Artifício";

// The rows of the scene that the menu's five lines are centred on.
inline constexpr int LINE_ROWS[] = {270, 540, 590, 1030, 1055};

inline constexpr Rgb FIREWORK_COLOURS[] = {{255, 255, 0}, {255, 165, 0}, {255, 0, 0}};

// Where the scene lies in a window of the given size: one uniform scale, centred.
struct Scene {
    double scale;
    Rect area;
};
Scene scene_in(int width, int height);

// Where an animation's scene lies on a screen of any shape, a host's window or a full screen: at the
// scale at which the 16:9 scene fits, widened or heightened over all of it.
Scene screen_scene_in(int width, int height);

// Whether the picture holds the menu's five lines, each on its point in a scene of the picture's size.
bool lines_at_their_points(const Image& image);

// The window's picture once the menu's lines are on their points, or the last look after 5 s.
Image menu_at_its_size(Program& program);

// A celestial body's shade: a grey of 100 to 255.
bool is_grey_body(Rgb pixel);

// A firework's disc: yellow, orange or red.
bool is_firework(const Blob& blob);

// Celestial bodies drawn, and spread over the whole picture, a screen whose shape the scene takes
// (a host's window, a full screen): their ink reaches within 1 % (2 px at least) of each edge.
bool shows_bodies_over(const Image& image);

// Fireworks drawn, and nothing but fireworks.
bool shows_fireworks_alone(const Image& image);

// Escape, then the ordinary ending with status 0; what the program said on stderr otherwise.
testing::AssertionResult ends_on_escape(Program& program);

// The tallest of the menu's five lines, once they are on their points; 0 if they never are.
int tallest_line(Program& program);

// Whether a patch lies wholly inside the picture, not cut by its edge.
bool inside(const Blob& blob, const Image& image);

// The menu, once shown, at the scene's own size: its caption, and five white lines on black,
// each centred on its row, lines 4 and 5 apart.
void expect_five_white_lines_centred(Program& program);

// A fresh picture of what the program shows, each time it is called: a window's, a page's.
using Look = std::function<Image()>;

// The bodies, once their caption shows: 750 to 1000 grey discs, nearly all at most 11 px across,
// that drift, each found again within a second's drift.
void expect_about_a_thousand_grey_discs_drifting_slowly(Program& program);
void expect_about_a_thousand_grey_discs_drifting_slowly(const Look& look);

// The fireworks, once their caption shows: round yellow, orange and red discs that rise.
void expect_discs_of_the_fireworks_colours_rising(Program& program);
void expect_discs_of_the_fireworks_colours_rising(const Look& look);

}  // namespace e2e
