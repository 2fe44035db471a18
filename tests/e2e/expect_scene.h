// Where the scene lies in a window or on a screen: its captions, the menu's rows, their points.
#pragma once

#include "harness.h"

#include <functional>

namespace e2e {

inline constexpr const char* MENU_CAPTION = "Escolha uma Animação";
inline constexpr const char* BODIES_CAPTION = "Movimento dos Astros Celestes";
inline constexpr const char* FIREWORKS_CAPTION = "Fogos de Artifício";

// The rows of the scene that the menu's five lines are centred on.
inline constexpr int LINE_ROWS[] = {270, 540, 590, 1030, 1055};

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

// Whether a patch lies wholly inside the picture, not cut by its edge.
bool inside(const Blob& blob, const Image& image);

// A fresh picture of what the program shows, each time it is called: a window's, a page's.
using Look = std::function<Image()>;

}  // namespace e2e
