// Celestial bodies and fireworks of a test's own: the fields it names set, the rest as built.
#pragma once

#include "celestial_bodies_animation.h"
#include "fireworks_animation.h"

#include <optional>

// A body at (x, y) with its drift; its size as built unless one is given, its shade as built.
inline celestial_bodies_animation::CelestialBody body_at(double x, double y, double velocity_x, double velocity_y,
                                                         std::optional<int> size = std::nullopt) {
    celestial_bodies_animation::CelestialBody body;
    body.x = x;
    body.y = y;
    body.velocity_x = velocity_x;
    body.velocity_y = velocity_y;
    if (size) {
        body.size = *size;
    }
    return body;
}

// A firework at x, on the bottom edge as built unless a height is given.
inline fireworks_animation::Firework firework_at(int x, int velocity, int radius, renderer::Color color,
                                                 int y = fireworks_animation::SCREEN_HEIGHT) {
    fireworks_animation::Firework firework;
    firework.x = x;
    firework.y = y;
    firework.velocity = velocity;
    firework.radius = radius;
    firework.color = color;
    return firework;
}
