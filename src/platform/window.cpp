// The one window of the process: start-up, its place on the desktop, full screen, present.
#include "platform/window.h"

#include "platform/desktop_scale.h"
#include "platform/icon.h"
#include "platform/lost_display.h"
#include "platform/process.h"
#include "platform/refresh_pacer.h"
#include "platform/window_fit.h"
#include "platform/window_manager.h"

#include <SDL_ttf.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr Uint32 SDL_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

// A window manager decorates a new window within a few milliseconds of its showing (openbox: 6 ms);
// one that has not within this time is taken to draw no decoration.
constexpr Uint64 DECORATION_WAIT_MS = 500;

// The window is destroyed by close_window alone, never by a destructor that exit() runs: nothing
// at exit may ask a dead X server for anything. The canvas holds no SDL resource.
struct WindowState {
    SDL_Window* window = nullptr;
    std::optional<Canvas> canvas;
    int scene_width = 0;
    int scene_height = 0;
    // The window's size before any fit: the scene's times the desktop's scale.
    int wanted_width = 0;
    int wanted_height = 0;
} state;

void destroy_window() {
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
}

bool names_driver(std::string_view list, std::string_view driver) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        if (list.substr(0, comma) == driver) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

// With no display at all SDL falls back to a driver that shows nothing, and the program
// would run unseen for ever. Such a driver is accepted only when asked for by name.
void refuse_invisible_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") {
        return;
    }
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (requested && names_driver(requested, name)) {
        return;
    }
    fail_with(("no display to open a window on (SDL chose its \"" + std::string(name) +
               "\" video driver); set DISPLAY or WAYLAND_DISPLAY")
                  .c_str());
}

SDL_Rect usable_bounds() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0) {
        fail("SDL_GetDisplayBounds");
    }
    return usable;
}

void place_window(SDL_Window* window, const SDL_Rect& usable, const DecorationExtents& decoration) {
    const SDL_Rect place = fit_window(usable, decoration, state.wanted_width, state.wanted_height);
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
}

// A window manager decorates the window only once it is shown, and SDL learns the decoration from it
// only then: the window is fitted again once the decoration is known.
void fit_to_decoration(SDL_Window* window, const SDL_Rect& usable) {
    const Uint64 deadline = SDL_GetTicks64() + DECORATION_WAIT_MS;
    std::optional<DecorationExtents> decoration;
    while (!(decoration = decoration_extents(window)) && SDL_GetTicks64() < deadline) {
        SDL_PumpEvents();
        SDL_Delay(1);
    }
    // SDL reads the same extents from its own events, and places the client area by them.
    SDL_PumpEvents();
    // A window nearly as large as the work area is maximized at once by some window managers
    // (xfwm4, mutter), which then refuse another size: SDL would take the size asked for as the
    // window's, and draw the scene off its centre in part of it.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0) {
        return;
    }
    place_window(window, usable, decoration.value_or(DecorationExtents{}));
}

// Made hidden: it is shown only once it has its caption and icon, so that a window manager never
// sees it without them, and once it is known to have a surface.
void create_window(const char* caption) {
    const SDL_Rect usable = usable_bounds();
    const SDL_Rect place = fit_window(usable, DecorationExtents{}, state.scene_width, state.scene_height);
    state.window =
        SDL_CreateWindow(caption, place.x, place.y, place.w, place.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!state.window) {
        fail("SDL_CreateWindow");
    }
    SDL_Window* window = state.window;
    // The desktop's scale is read from the window's display, known only now; the window is
    // still hidden when it takes its scaled size.
    const double scale = desktop_scale(window);
    state.wanted_width = static_cast<int>(std::lround(state.scene_width * scale));
    state.wanted_height = static_cast<int>(std::lround(state.scene_height * scale));
    if (scale != 1) {
        place_window(window, usable, DecorationExtents{});
    }
    // Below an eighth of the scene the text would no longer be legible.
    SDL_SetWindowMinimumSize(window, state.scene_width / 8, state.scene_height / 8);
    // A window without its icon is still of use.
    if (SDL_Surface* icon = draw_icon()) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

void show_window() {
    SDL_Window* window = state.window;
    SDL_ShowWindow(window);
    if (window_manager_running(window)) {
        fit_to_decoration(window, usable_bounds());
    }
}

// The X11 shared-memory framebuffer presents a full frame far faster than SDL's default of a
// software OpenGL texture; a user's own setting of the hint still wins.
bool prefer_shared_memory_present() {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11" || SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) {
        return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return true;
}

// SDL chooses its present path once per video subsystem: trying the other one takes a new
// subsystem and a new window, still hidden.
void fall_back_to_default_present(const char* caption) {
    destroy_window();
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("SDL_InitSubSystem");
    }
    create_window(caption);
}

SDL_Surface* window_surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (!surface) {
        fail("SDL_GetWindowSurface");
    }
    return surface;
}

void acquire_surface() {
    SDL_Surface* surface = window_surface();
    if (state.canvas) {
        state.canvas->retarget(surface);
    } else {
        state.canvas.emplace(surface, state.scene_width, state.scene_height);
    }
}

// Back from full screen, the window takes the size it had before. SDL 2.26 rewrites the whole
// window state when it leaves full screen and drops a maximization in one direction only, which
// kwin gives a window as tall as the screen: kwin then restores a size of its own choosing.
void toggle_full_screen() {
    static SDL_Point windowed{};
    const bool full = (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowSize(state.window, &windowed.x, &windowed.y);
    }
    if (SDL_SetWindowFullscreen(state.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        report_failure("SDL_SetWindowFullscreen");
        return;
    }
    if (full) {
        SDL_SetWindowSize(state.window, windowed.x, windowed.y);
    }
}

// SDL's X11 present sends one request per rectangle, and the server's cost per request soon
// outweighs the copy of a whole frame. Measured by make bench under Xvfb on 2 cores, medians of
// 5 (BM_WindowBoxes, BM_WindowBoxArea): a whole 1920 × 1080 clear and present took 1.2-1.3 ms;
// 32 boxes of 13 × 13 pixels 0.12 ms, 256 of them 0.29 ms, 1024 0.75 ms and 2048 1.37 ms; bands
// covering a quarter of the window 0.24 ms, three quarters 0.56 ms and all of it 0.73 ms. Beyond
// 1500 boxes, or boxes covering three quarters of the window, the whole frame costs no more.
// The fireworks' 50 or so boxes go as boxes, and so do the 440 or so that the celestial bodies
// change a frame.
constexpr std::size_t MOST_BOXES = 1500;
constexpr long MOST_BOXES_AREA_QUARTERS = 3;

// Shows what changed since the last frame, or the whole frame; SDL's status. The canvas keeps
// its boxes inside the window.
int present_changes(Canvas& screen) {
    SDL_Window* window = state.window;
    if (screen.whole_changed()) {
        return SDL_UpdateWindowSurface(window);
    }
    const std::span<const SDL_Rect> boxes = screen.changed_boxes();
    if (boxes.size() > MOST_BOXES) {
        return SDL_UpdateWindowSurface(window);
    }
    long area = 0;
    for (const SDL_Rect& box : boxes) {
        area += static_cast<long>(box.w) * box.h;
    }
    const SDL_Surface* surface = screen.surface();
    if (4 * area > MOST_BOXES_AREA_QUARTERS * surface->w * surface->h) {
        return SDL_UpdateWindowSurface(window);
    }
    if (boxes.empty()) {
        return 0;
    }
    return SDL_UpdateWindowSurfaceRects(window, boxes.data(), static_cast<int>(boxes.size()));
}

void close_window() {
    state.canvas.reset();
    destroy_window();
}

// SDL_ttf counts its starts, one for each unit's display set-up: all of them are undone.
void quit_ttf() {
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
}

}  // namespace

Canvas* start_display(const char* caption, int scene_width, int scene_height) {
    // The first start registers the closing of both; either is harmless if its start fails.
    if (!state.window) {
        close_at_shut_down(SDL_Quit);
        close_at_shut_down(quit_ttf);
    }
    if (SDL_Init(SDL_SUBSYSTEMS) != 0) {
        fail("SDL_Init");
    }
    if (TTF_Init() != 0) {
        fail("TTF_Init");
    }
    if (state.window) {
        SDL_SetWindowTitle(state.window, caption);
        return &*state.canvas;
    }
    refuse_invisible_driver();
    end_on_lost_display();
    state.scene_width = scene_width;
    state.scene_height = scene_height;
    const bool shared_memory = prefer_shared_memory_present();
    create_window(caption);
    close_at_shut_down(close_window);
    // Some screens (30 bits a pixel) have no pixel format that the shared-memory path knows; found
    // out before the window shows, so that no window comes and goes.
    if (shared_memory && !SDL_GetWindowSurface(state.window)) {
        fall_back_to_default_present(caption);
    }
    show_window();
    acquire_surface();
    return &*state.canvas;
}

void present(Canvas& screen) {
    const int result = present_changes(screen);
    if (result == 0) {
        screen.mark_presented();
        return;
    }
    // A resize invalidates the surface, and SDL frees it here for one of the new size: the old
    // one must not be kept in any case. A window whose size no longer matches its surface's was
    // resized; any other failure is reported.
    int width = 0, height = 0;
    SDL_GetWindowSize(state.window, &width, &height);
    const bool resized = width != screen.surface()->w || height != screen.surface()->h;
    if (!resized) {
        report_failure("SDL_UpdateWindowSurface");
    }
    acquire_surface();
}

void present_at_refresh(Canvas& screen) {
    static RefreshPacer pacer;
    present(screen);
    pacer.wait(refresh_rate(state.window));
}

void watch_window_event(const SDL_Event& event) {
    if (!state.window) {
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        acquire_surface();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        // Another window uncovered ours: what it showed there is lost.
        state.canvas->show_whole();
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        toggle_full_screen();
        state.canvas->show_whole();
    }
}

}  // namespace platform
