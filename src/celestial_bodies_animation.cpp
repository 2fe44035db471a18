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
renderer::Canvas* screen = nullptr;
std::vector<CelestialBody> celestial_bodies;
bool running = false;

// The scene's size: SCREEN_WIDTH × SCREEN_HEIGHT, widened or heightened where a host's window or
// a full screen has another shape; the 16:9 one before the display starts.
int scene_width() { return screen ? screen->scene_width() : SCREEN_WIDTH; }
int scene_height() { return screen ? screen->scene_height() : SCREEN_HEIGHT; }

// As many bodies as make the scene as dense as the 16:9 one with its BODY_COUNT.
std::size_t body_count() {
    return static_cast<std::size_t>(static_cast<long long>(BODY_COUNT) * scene_width() * scene_height() /
                                    (static_cast<long long>(SCREEN_WIDTH) * SCREEN_HEIGHT));
}

// The bodies built, one after another, for the scene as it is; built anew where a new size calls for
// another number of them, so that they spread evenly over all of it.
void fill_scene() {
    const std::size_t count = body_count();
    if (celestial_bodies.size() == count) {
        return;
    }
    celestial_bodies.clear();
    celestial_bodies.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        celestial_bodies.emplace_back();
    }
}

renderer::Color random_gray() {
    const auto gray_value = static_cast<std::uint8_t>(platform::random_int(100, 255));
    return {gray_value, gray_value, gray_value};
}

}  // namespace

CelestialBody::CelestialBody()
    : x(static_cast<double>(platform::random_int(0, scene_width()))),
      y(static_cast<double>(platform::random_int(0, scene_height()))),
      size(platform::random_int(1, 5)),
      color(random_gray()),
      velocity_x(platform::random_real(-0.5, 0.5)),
      velocity_y(platform::random_real(-0.5, 0.5)) {}

void CelestialBody::update() {
    x += velocity_x;
    y += velocity_y;
    const int width = scene_width();
    const int height = scene_height();
    if (x < 0 || x > width || y < 0 || y > height) {
        x = static_cast<double>(platform::random_int(0, width));
        y = static_cast<double>(platform::random_int(0, height));
    }
}

void CelestialBody::draw(renderer::Canvas& screen) const {
    renderer::draw_disc(screen, static_cast<int>(x), static_cast<int>(y), size, color);
}

void update_all(std::vector<CelestialBody>& bodies) {
    for (CelestialBody& body : bodies) {
        body.update();
    }
}

void draw_all(renderer::Canvas& target, const std::vector<CelestialBody>& bodies) {
    renderer::clear(target, BLACK);
    // The rows of the body a few places on are fetched while this one is drawn.
    constexpr std::size_t AHEAD = 4;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (i + AHEAD < bodies.size()) {
            const CelestialBody& next = bodies[i + AHEAD];
            renderer::prefetch_disc(target, static_cast<int>(next.x), static_cast<int>(next.y), next.size);
        }
        bodies[i].draw(target);
    }
}

void show_next_frame(renderer::Canvas& target, std::vector<CelestialBody>& bodies) {
    update_all(bodies);
    draw_all(target, bodies);
    platform::present(target);
    // A new timer each frame: every frame waits one whole period after its work, on purpose.
    platform::FrameTimer().tick(FRAME_RATE);
}

void main() {
    screen = platform::start_display(CAPTION, SCREEN_WIDTH, SCREEN_HEIGHT, renderer::SceneFit::surface);
    fill_scene();
    running = true;
    while (running) {
        if (platform::holds_stop_request(platform::take_events())) {
            running = false;
        }
        fill_scene();
        show_next_frame(*screen, celestial_bodies);
    }
    platform::shut_down_and_exit();
}

}  // namespace celestial_bodies_animation
