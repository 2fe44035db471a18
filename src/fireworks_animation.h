// Coloured discs launched from the bottom edge at random frames, rising straight up.
#pragma once

#include "renderer/canvas.h"
#include "renderer/color.h"

#include <cstdint>
#include <vector>

namespace fireworks_animation {

constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;
constexpr renderer::Color BLACK{0, 0, 0};
constexpr renderer::Color YELLOW{255, 255, 0};
constexpr renderer::Color ORANGE{255, 165, 0};
constexpr renderer::Color RED{255, 0, 0};
constexpr const char* CAPTION = "Fogos de Artifício";
constexpr std::uint64_t SPAWN_DIVISOR = 10;
constexpr int FRAME_RATE = 60;

struct Firework {
    int x;
    int y;
    renderer::Color color;
    int radius;
    int velocity;

    // At a random place on the scene's bottom edge, of random colour, size and speed.
    Firework();

    void move();

    void draw(renderer::Canvas& screen) const;
};

// The frame's work after its event pass: one firework is born when `ticks` is a multiple of
// the spawn divisor; the surface is cleared; each firework moves and is drawn; those that
// reached the top edge are dropped, keeping the order of the rest.
void frame(renderer::Canvas& target, std::vector<Firework>& list, std::uint64_t ticks);

// One turn of the loop after its event pass: the frame at `ticks`, presented, then the frame's
// wait.
void show_next_frame(renderer::Canvas& target, std::vector<Firework>& list, std::uint64_t ticks);

// Sets the window up and runs frames until a stop, which ends the process at once. A scene widened
// to a screen of another shape launches from its own bottom edge, across its whole width.
[[noreturn]] void main();

}  // namespace fireworks_animation
