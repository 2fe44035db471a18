// A failed present, told apart: this program stands in for SDL's presents and fails them when a
// test asks. A surface that showed frames and then fails was invalidated by SDL (a resize, a
// full-screen switch) and is taken again without a word; a present that fails on a surface taken
// anew is a failure, reported once.
#include "platform/present.h"
#include "platform/window.h"
#include "renderer/canvas.h"
#include "scene.h"
#include "sdl_fixture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// How many presents from now on fail; negative for all of them.
int failures_to_come = 0;

template <typename Function>
Function sdls(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool fails_now() {
    if (failures_to_come == 0) {
        return false;
    }
    if (failures_to_come > 0) {
        --failures_to_come;
    }
    SDL_SetError("the stand-in's failure");
    return true;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto update = sdls<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    return fails_now() ? -1 : update(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto update = sdls<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    return fails_now() ? -1 : update(window, rects, count);
}

namespace {

constexpr renderer::Color GREY{128, 128, 128};

// Frames of a disc moving on, each presented; then "done" on stderr and status 0.
[[noreturn]] void present_frames(int failures, int frames, bool resize_first) {
    renderer::Canvas& screen = *platform::start_display("", scene::WIDTH, scene::HEIGHT);
    renderer::clear(screen, renderer::Color{0, 0, 0});
    platform::present(screen);
    if (resize_first) {
        // SDL invalidates the surface at once, without an event pass in between.
        SDL_SetWindowSize(platform::program_window(), scene::WIDTH / 2, scene::HEIGHT / 2);
    }
    failures_to_come = failures;
    for (int i = 0; i < frames; ++i) {
        renderer::clear(screen, renderer::Color{0, 0, 0});
        renderer::draw_disc(screen, 100 + i, 100, 5, GREY);
        platform::present(screen);
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(platform::program_window(), &width, &height);
    std::fprintf(stderr, "%s, %s\ndone\n", screen.surface()->w == width ? "the window's size" : "another size",
                 screen.record().whole_changed() ? "to show whole" : "shown");
    std::exit(0);
}

TEST(FailedPresent, AfterFramesShownIsTakenAgainSilentlyButOnAFreshSurfaceIsReportedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        int failures;
        bool resize_first;
        const char* seen;
    } cases[] = {
        {"nothing fails", 0, false, "^the window's size, shown\ndone\n$"},
        {"SDL invalidates the surface in a resize", 0, true, "^the window's size, shown\ndone\n$"},
        {"one present fails, as after a full-screen switch of the same size", 1, false,
         "^the window's size, shown\ndone\n$"},
        {"every present fails", -1, false,
         "^animacoes: SDL_UpdateWindowSurface failed: the stand-in's failure\nthe window's size, to show "
         "whole\ndone\n$"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(present_frames(c.failures, 5, c.resize_first), testing::ExitedWithCode(0), c.seen) << c.what;
    }
}

}  // namespace
