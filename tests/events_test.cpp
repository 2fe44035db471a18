// The event pass: every queued event taken in order, and what stops a screen.
#include "platform/events.h"
#include "sdl_fixture.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

class EventPassTest : public SdlTest {};

TEST_F(EventPassTest, TakesEveryQueuedEventInArrivalOrderAndEmptiesTheQueue) {
    std::vector<SDL_Event> pushed;
    for (int i = 0; i < 5000; ++i) {
        pushed.push_back(press(i % 2 ? SDLK_a : SDLK_b));
    }
    pushed.push_back(press(SDLK_2));
    for (SDL_Event& event : pushed) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    const auto taken = platform::take_events();
    ASSERT_EQ(taken.size(), pushed.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i].key.keysym.sym, pushed[i].key.keysym.sym) << "event " << i;
    }
    EXPECT_TRUE(platform::take_events().empty());
}

TEST_F(EventPassTest, StopsOnTheCloseRequestOrAnEscapePressOnly) {
    struct Case {
        SDL_Event event;
        bool stops;
    };
    const Case cases[] = {
        {close_request(), true},       {press(SDLK_ESCAPE), true}, {press(SDLK_ESCAPE, KMOD_LCTRL), true},
        {release(SDLK_ESCAPE), false}, {press(SDLK_1), false},     {press(SDLK_q), false},
        {press(SDLK_AC_BACK), false},  {mouse_click(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::is_stop_request(c.event), c.stops) << SDL_GetKeyName(c.event.key.keysym.sym);
    }
    const std::vector<SDL_Event> batch{press(SDLK_a), release(SDLK_ESCAPE), close_request(), press(SDLK_b)};
    EXPECT_TRUE(platform::holds_stop_request(batch));
    EXPECT_FALSE(platform::holds_stop_request(std::span(batch).first(2)));
}

}  // namespace
