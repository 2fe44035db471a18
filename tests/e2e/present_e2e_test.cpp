// The window's present on a real X server: after frames of boxes presented back to back, faster
// than the server copies them, the window shows the surface pixel for pixel, whichever way the
// present takes. Each case runs in a child of its own, since the display is set up once a process.
// Google Test before Xlib, whose macros (None) would rename its own.
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/presenter.h"
#include "platform/window.h"
#include "platform/x11/present_cost.h"
#include "renderer/box_groups.h"
#include "renderer/drawing.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <vector>

namespace {

using e2e::Screen;
using e2e::XServer;
using namespace std::chrono_literals;

struct PresentCase {
    const char* name;
    Screen screen;
    int boxes_a_frame;
    int most_side;
    // The present's model that tells the path taken: the program's own puts, or SDL's.
    const renderer::PresentCost* path;
};

void PrintTo(const PresentCase& present, std::ostream* out) { *out << present.name; }

// Where they differ, the first pixel that does, as the child's one line; empty where none does.
std::string first_difference(SDL_Surface* surface) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(platform::program_window(), &info) || info.subsystem != SDL_SYSWM_X11) {
        return "the window is not on X11";
    }
    // On the program's own connection, after every put it sent.
    XImage* shown = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(surface->w),
                              static_cast<unsigned>(surface->h), AllPlanes, ZPixmap);
    if (!shown) {
        return "XGetImage failed";
    }
    std::string difference;
    for (int y = 0; y < surface->h && difference.empty(); ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const unsigned long on_screen = XGetPixel(shown, x, y) & 0xffffff;
            if (on_screen != (row[x] & 0xffffff)) {
                char told[96];
                std::snprintf(told, sizeof told, "at %d, %d the window shows %06lx, the surface holds %06x", x, y,
                              on_screen, row[x] & 0xffffff);
                difference = told;
                break;
            }
        }
    }
    XDestroyImage(shown);
    return difference;
}

// In the child: a whole frame, then frames of boxes anywhere in the window (its edges too), each
// box in a colour of its own.
[[noreturn]] void present_frames(const PresentCase& present) {
    const auto fail = [](const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::fflush(stderr);
        _exit(1);
    };
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fail(std::string("SDL_Init: ") + SDL_GetError());
    }
    renderer::Canvas* canvas = platform::start_display("present", present.screen.width, present.screen.height);
    SDL_Surface* surface = canvas->surface();
    platform::Presenter& presenter = *platform::window_presenter();
    if (&presenter.cost() != present.path) {
        fail("the present took another path");
    }
    renderer::fill_box(surface, {0, 0, surface->w, surface->h}, 0x204060);
    presenter.show({}, true);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, present.most_side);
    std::vector<SDL_Rect> boxes(static_cast<std::size_t>(present.boxes_a_frame));
    Uint32 colour = 0x010203;
    for (int frame = 0; frame < 120; ++frame) {
        for (SDL_Rect& box : boxes) {
            box.w = std::min(side(random), surface->w);
            box.h = std::min(side(random), surface->h);
            box.x = std::uniform_int_distribution<int>(0, surface->w - box.w)(random);
            box.y = std::uniform_int_distribution<int>(0, surface->h - box.h)(random);
            colour = (colour * 1103515245u + 12345u) & 0xffffff;
            renderer::fill_box(surface, box, colour);
        }
        if (presenter.show(boxes, false) != platform::Presenter::Shown::shown) {
            fail("a frame was not shown");
        }
    }
    const std::string difference = first_difference(surface);
    if (!difference.empty()) {
        fail(difference);
    }
    _exit(0);
}

class PresentShowsTheSurface : public ::testing::TestWithParam<PresentCase> {};

TEST_P(PresentShowsTheSurface, AfterFramesOfBoxesBackToBack) {
    const PresentCase& present = GetParam();
    XServer server(present.screen);
    int error_pipe[2];
    ASSERT_EQ(pipe(error_pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(error_pipe[0]);
        dup2(error_pipe[1], STDERR_FILENO);
        setenv("DISPLAY", server.display_name().c_str(), 1);
        present_frames(present);
    }
    close(error_pipe[1]);
    const int status = e2e::wait_status(child, 60s);
    std::string told;
    char buffer[256];
    for (ssize_t got; (got = read(error_pipe[0], buffer, sizeof buffer)) > 0;) {
        told.append(buffer, static_cast<std::size_t>(got));
    }
    close(error_pipe[0]);
    EXPECT_EQ(status, 0) << present.name << ": " << told;
}

INSTANTIATE_TEST_SUITE_P(X11, PresentShowsTheSurface,
                         ::testing::Values(
                             // The bodies' kind of frame, through the program's own puts.
                             PresentCase{"small boxes", Screen{}, 400, 13, &platform::x11::SHARED_BOXES_COST},
                             // More pixels than a half holds: through SDL's puts, after the program's own.
                             PresentCase{"large boxes", Screen{}, 12, 700, &platform::x11::SHARED_BOXES_COST},
                             // A server that shares no memory with the program, as one over the network: SDL's present.
                             PresentCase{"no shared memory", Screen{.shared_memory = false}, 400, 13,
                                         &platform::WINDOW_SURFACE_COST}),
                         [](const ::testing::TestParamInfo<PresentCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
