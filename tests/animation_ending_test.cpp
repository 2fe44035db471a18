// The animations' endings: a stop request ends the process with status 0.
#include "celestial_bodies_animation.h"
#include "fireworks_animation.h"
#include "platform/window.h"
#include "scene.h"
#include "sdl_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each animation, entered with the stop already queued, ends the process with status 0.
TEST(AnimationEnding, IsStatusZeroOnEscapeTheCloseRequestOrBoth) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::vector<SDL_Event>> stops{
        {press(SDLK_ESCAPE)}, {close_request()}, {press(SDLK_a), close_request(), press(SDLK_ESCAPE), press(SDLK_1)}};
    for (const auto& batch : stops) {
        EXPECT_EXIT(
            {
                platform::start_display("", scene::WIDTH, scene::HEIGHT);
                for (SDL_Event event : batch) {
                    SDL_PushEvent(&event);
                }
                celestial_bodies_animation::main();
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EXIT(
            {
                platform::start_display("", scene::WIDTH, scene::HEIGHT);
                for (SDL_Event event : batch) {
                    SDL_PushEvent(&event);
                }
                fireworks_animation::main();
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace
