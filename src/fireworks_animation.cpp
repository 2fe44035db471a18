// Coloured discs launched from the bottom edge at random frames, rising straight up.
#include "fireworks_animation.h"

#include "platform/events.h"
#include "platform/frame_timer.h"
#include "platform/present.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/window.h"

#include <array>

namespace fireworks_animation {

namespace {

// The animation's state, from its entry to the end of the process.
renderer::Canvas* screen = nullptr;
std::vector<Firework> fireworks;

constexpr std::array COLORS{YELLOW, ORANGE, RED};

// The scene's size: SCREEN_WIDTH × SCREEN_HEIGHT, widened or heightened where a host's window or
// a full screen has another shape; the 16:9 one before the display starts.
int scene_width() { return screen ? screen->scene_width() : SCREEN_WIDTH; }
int scene_height() { return screen ? screen->scene_height() : SCREEN_HEIGHT; }

// At most one birth a frame, and at the slowest speed height / 5 frames of flight: reserved
// once, the list never allocates in a frame unless the scene grows taller.
std::size_t most_in_flight() { return static_cast<std::size_t>(scene_height() / 5); }

}  // namespace

Firework::Firework()
    : x(platform::random_int(0, scene_width())),
      y(scene_height()),
      color(platform::random_pick(std::span{COLORS})),
      radius(platform::random_int(3, 6)),
      velocity(platform::random_int(5, 15)) {}

void Firework::move() { y -= velocity; }

void Firework::draw(renderer::Canvas& screen) const { renderer::draw_disc(screen, x, y, radius, color); }

void frame(renderer::Canvas& target, std::vector<Firework>& list, std::uint64_t ticks) {
    if (ticks % SPAWN_DIVISOR == 0) {
        list.emplace_back();
    }
    renderer::clear(target, BLACK);
    for (Firework& firework : list) {
        firework.move();
        firework.draw(target);
    }
    std::erase_if(list, [](const Firework& firework) { return firework.y <= 0; });
}

void show_next_frame(renderer::Canvas& target, std::vector<Firework>& list, std::uint64_t ticks) {
    frame(target, list, ticks);
    platform::present(target);
    // A new timer each frame: every frame waits one whole period after its work, on purpose.
    platform::FrameTimer().tick(FRAME_RATE);
}

void main() {
    screen = platform::start_display(CAPTION, SCREEN_WIDTH, SCREEN_HEIGHT, renderer::SceneFit::surface);
    fireworks.reserve(most_in_flight());
    for (;;) {
        if (platform::holds_stop_request(platform::take_events())) {
            platform::shut_down_and_exit();
        }
        show_next_frame(*screen, fireworks, SDL_GetTicks64());
    }
}

}  // namespace fireworks_animation
