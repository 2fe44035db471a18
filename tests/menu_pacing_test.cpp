// The menu presents once a display refresh, no more: its presents are counted by standing in for
// SDL's, which this program defines over the library's own.
#include "menu.h"
#include "sdl_fixture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> presents{0};

template <typename Function>
Function sdls(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto update = sdls<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    ++presents;
    return update(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto update = sdls<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    ++presents;
    return update(window, rects, count);
}

namespace {

// The presents of the menu's first second, counted from its second frame on.
[[noreturn]] void run_menu_for_a_second() {
    menu::start_up();
    SDL_AddTimer(
        1000,
        [](Uint32, void*) -> Uint32 {
            SDL_DisplayMode mode{};
            SDL_GetCurrentDisplayMode(0, &mode);
            std::fprintf(stderr, "%d presents at %d Hz\n", presents.load(), mode.refresh_rate);
            SDL_Event stop = press(SDLK_ESCAPE);
            SDL_PushEvent(&stop);
            return 0;
        },
        nullptr);
    menu::main();
}

TEST(MenuPacing, PresentsAboutOnceARefreshAndNoMore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SDL's dummy display refreshes 60 times a second, or tells no rate, which counts as 60.
    EXPECT_EXIT(run_menu_for_a_second(), testing::ExitedWithCode(0),
                "^(4[5-9]|5[0-9]|6[0-2]) presents at (60|0) Hz\n$");
}

}  // namespace
