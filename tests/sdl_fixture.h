// SDL started once for a test program, on the driver its environment names.
#pragma once

#include "platform/process.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

class SdlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << "SDL_Init: " << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << "TTF_Init: " << SDL_GetError();
    }
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
};

inline SDL_Event key_event(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    return event;
}

inline SDL_Event press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) { return key_event(SDL_KEYDOWN, key, modifiers); }
inline SDL_Event release(SDL_Keycode key) { return key_event(SDL_KEYUP, key); }

inline SDL_Event close_request() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

inline SDL_Event mouse_click() {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    return event;
}

// `report` says on stderr what it sees at the ending, on the program's own thread, before the
// window closes; an Escape press queued in a second from SDL's timer thread, which only pushes it,
// ends whatever screen the program is on.
inline void report_then_escape(void (*report)()) {
    platform::close_at_shut_down(report);
    SDL_AddTimer(
        1000,
        [](Uint32, void*) -> Uint32 {
            SDL_Event stop = press(SDLK_ESCAPE);
            SDL_PushEvent(&stop);
            return 0;
        },
        nullptr);
}

inline void push_all(std::initializer_list<SDL_Event> events) {
    for (SDL_Event event : events) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << "SDL_PushEvent: " << SDL_GetError();
    }
}
