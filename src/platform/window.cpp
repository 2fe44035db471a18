// The one window of the process: start-up, its place on the desktop, full screen, present.
#include "platform/window.h"

#include "platform/icon.h"
#include "platform/process.h"
#include "platform/window_fit.h"
#include "platform/window_manager.h"

#include <SDL_ttf.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr Uint32 SDL_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

// A window manager frames a new window within a few milliseconds of its showing (openbox: 6 ms);
// one that has not within this time is taken to draw no frame.
constexpr Uint64 FRAME_WAIT_MS = 500;

// What SDL 2.26 says when presenting a surface that a resize made invalid.
constexpr std::string_view INVALID_SURFACE_ERROR = "Window surface is invalid";

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct WindowState {
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::optional<Canvas> canvas;
    int scene_width = 0;
    int scene_height = 0;
} state;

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

// A window manager frames the window only once it is shown, and SDL learns the frame from it
// only then: the window is fitted again once the frame is known.
void fit_to_frame(SDL_Window* window, const SDL_Rect& usable) {
    const Uint64 deadline = SDL_GetTicks64() + FRAME_WAIT_MS;
    std::optional<FrameExtents> frame;
    while (!(frame = frame_extents(window)) && SDL_GetTicks64() < deadline) {
        SDL_PumpEvents();
        SDL_Delay(1);
    }
    // SDL reads the same extents from its own events, and places the client area by them.
    SDL_PumpEvents();
    const SDL_Rect place = fit_window(usable, frame.value_or(FrameExtents{}), state.scene_width, state.scene_height);
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
}

// The window is shown only once it has its caption and icon, so that a window manager never
// sees it without them.
void open_window(const char* caption) {
    const SDL_Rect usable = usable_bounds();
    const SDL_Rect place = fit_window(usable, FrameExtents{}, state.scene_width, state.scene_height);
    state.window.reset(
        SDL_CreateWindow(caption, place.x, place.y, place.w, place.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
    if (!state.window) {
        fail("SDL_CreateWindow");
    }
    SDL_Window* window = state.window.get();
    // Below an eighth of the scene the text would no longer be legible.
    SDL_SetWindowMinimumSize(window, state.scene_width / 8, state.scene_height / 8);
    // A window without its icon is still of use: that failure is only reported.
    if (SDL_Surface* icon = draw_icon()) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    } else {
        report_failure("SDL_CreateRGBSurfaceWithFormat");
    }
    SDL_ShowWindow(window);
    if (window_manager_running(window)) {
        fit_to_frame(window, usable);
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
// subsystem and a new window.
void fall_back_to_default_present(const char* caption) {
    state.window.reset();
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("SDL_InitSubSystem");
    }
    open_window(caption);
}

SDL_Surface* window_surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(state.window.get());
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

void toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(state.window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(state.window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        report_failure("SDL_SetWindowFullscreen");
    }
}

}  // namespace

Canvas* start_display(const char* caption, int scene_width, int scene_height) {
    if (SDL_Init(SDL_SUBSYSTEMS) != 0) {
        fail("SDL_Init");
    }
    if (TTF_Init() != 0) {
        fail("TTF_Init");
    }
    if (state.window) {
        SDL_SetWindowTitle(state.window.get(), caption);
        return &*state.canvas;
    }
    refuse_invisible_driver();
    state.scene_width = scene_width;
    state.scene_height = scene_height;
    const bool shared_memory = prefer_shared_memory_present();
    open_window(caption);
    // Some screens (30 bits a pixel) have no pixel format that the shared-memory path knows.
    if (shared_memory && !SDL_GetWindowSurface(state.window.get())) {
        fall_back_to_default_present(caption);
    }
    acquire_surface();
    return &*state.canvas;
}

void present(Canvas& screen) {
    static_cast<void>(screen);
    if (SDL_UpdateWindowSurface(state.window.get()) == 0) {
        return;
    }
    // A resize invalidates the surface, and SDL frees it here for one of the new size: the old
    // one must not be kept in any case. Any other failure is reported.
    const std::string error = SDL_GetError();
    acquire_surface();
    if (!error.starts_with(INVALID_SURFACE_ERROR)) {
        SDL_SetError("%s", error.c_str());
        report_failure("SDL_UpdateWindowSurface");
    }
}

void watch_window_event(const SDL_Event& event) {
    if (!state.window) {
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        acquire_surface();
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        toggle_full_screen();
    }
}

void close_window() {
    state.canvas.reset();
    state.window.reset();
}

}  // namespace platform
