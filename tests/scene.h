// The scene's size in pixels, as the menu, which starts the display, gives it: the one place the
// tests, the benchmark and the harness take it from.
#pragma once

#include "menu.h"

namespace scene {

constexpr int WIDTH = menu::SCREEN_WIDTH;
constexpr int HEIGHT = menu::SCREEN_HEIGHT;

}  // namespace scene
