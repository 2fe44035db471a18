// A thousand grey discs drifting slowly over black, each put back at random when it leaves.
#pragma once

#include "renderer/canvas.h"
#include "renderer/color.h"

#include <vector>

namespace celestial_bodies_animation {

constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;
constexpr renderer::Color BLACK{0, 0, 0};
constexpr const char* CAPTION = "Movimento dos Astros Celestes";
constexpr int BODY_COUNT = 1000;
constexpr int FRAME_RATE = 60;

struct CelestialBody {
    double x;
    double y;
    int size;
    renderer::Color color;
    double velocity_x;
    double velocity_y;

    // Every field at random, drawn in the order of the fields; placed anywhere in the scene.
    CelestialBody();

    // One frame of drift; a body that left the scene is put back at a random place.
    void update();

    void draw(renderer::Canvas& screen) const;
};

void update_all(std::vector<CelestialBody>& bodies);

// Clears to black and draws the bodies in list order, later ones covering earlier ones.
void draw_all(renderer::Canvas& target, const std::vector<CelestialBody>& bodies);

// One turn of the loop after its event pass: the bodies moved, drawn, presented, then the frame's
// wait.
void show_next_frame(renderer::Canvas& target, std::vector<CelestialBody>& bodies);

// Sets the window up, builds the bodies and runs frames until a stop; ends the process. A scene
// widened to a screen of another shape holds as many more bodies as keep it as dense (BODY_COUNT
// at 16:9), built anew when its size changes their number.
[[noreturn]] void main();

}  // namespace celestial_bodies_animation
