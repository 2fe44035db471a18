// A thousand grey discs drifting slowly over black, each put back at random when it leaves.
#include "celestial_bodies_animation.h"

#include "platform/events.h"
#include "platform/frame_timer.h"
#include "platform/present.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/window.h"

#include <cstdint>

namespace celestial_bodies_animation {

namespace {

// The animation's state, from its entry to the end of the process.
platform::Canvas* screen = nullptr;
std::vector<CelestialBody> celestial_bodies;
bool running = false;

platform::Color random_gray() {
    const auto gray_value = static_cast<std::uint8_t>(platform::random_int(100, 255));
    return {gray_value, gray_value, gray_value};
}

}  // namespace

CelestialBody::CelestialBody()
    : x(static_cast<double>(platform::random_int(0, SCREEN_WIDTH))),
      y(static_cast<double>(platform::random_int(0, SCREEN_HEIGHT))),
      size(platform::random_int(1, 5)),
      color(random_gray()),
      velocity_x(platform::random_real(-0.5, 0.5)),
      velocity_y(platform::random_real(-0.5, 0.5)) {}

void CelestialBody::update() {
    x += velocity_x;
    y += velocity_y;
    if (x < 0 || x > SCREEN_WIDTH || y < 0 || y > SCREEN_HEIGHT) {
        x = static_cast<double>(platform::random_int(0, SCREEN_WIDTH));
        y = static_cast<double>(platform::random_int(0, SCREEN_HEIGHT));
    }
}

void CelestialBody::draw(platform::Canvas& screen) const {
    platform::draw_disc(screen, static_cast<int>(x), static_cast<int>(y), size, color);
}

void update_all(std::vector<CelestialBody>& bodies) {
    for (CelestialBody& body : bodies) {
        body.update();
    }
}

void draw_all(platform::Canvas& target, const std::vector<CelestialBody>& bodies) {
    platform::clear(target, BLACK);
    // The rows of the body a few places on are fetched while this one is drawn.
    constexpr std::size_t AHEAD = 4;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (i + AHEAD < bodies.size()) {
            const CelestialBody& next = bodies[i + AHEAD];
            platform::prefetch_disc(target, static_cast<int>(next.x), static_cast<int>(next.y), next.size);
        }
        bodies[i].draw(target);
    }
}

void show_next_frame(platform::Canvas& target, std::vector<CelestialBody>& bodies) {
    update_all(bodies);
    draw_all(target, bodies);
    platform::present(target);
    // A new timer each frame: every frame waits one whole period after its work, on purpose.
    platform::FrameTimer().tick(FRAME_RATE);
}

void main() {
    screen = platform::start_display(CAPTION, SCREEN_WIDTH, SCREEN_HEIGHT);
    celestial_bodies.reserve(BODY_COUNT);
    for (int i = 0; i < BODY_COUNT; ++i) {
        celestial_bodies.emplace_back();
    }
    running = true;
    while (running) {
        if (platform::holds_stop_request(platform::take_events())) {
            running = false;
        }
        show_next_frame(*screen, celestial_bodies);
    }
    platform::shut_down_and_exit();
}

}  // namespace celestial_bodies_animation
