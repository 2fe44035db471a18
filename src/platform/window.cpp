// The platform's state for the process, in one object: the one window, the way its frames reach
// the screen, its canvas, the video session's start and the event pass's room; made at the first
// display set-up, kept until the shut-down.
#include "platform/window.h"

#include "platform/host_window.h"
#include "platform/process.h"
#include "platform/video_session.h"
#include "platform/wayland/wayland.h"
#include "platform/window_place.h"
#include "platform/x11/x11.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The platform's state for the process. The window is destroyed by close_window alone, never by a
// destructor that exit() runs: nothing at exit may ask a dead display for anything. The canvas
// holds no SDL resource.
struct {
    bool session_started = false;
    // Started by start_session for the display set-up to come.
    bool session_ahead = false;
    // Another program's window to draw in, a screensaver host's; 0 for the root window.
    bool in_host_window = false;
    unsigned long host_window = 0;
    // The whole screen, as a screensaver: full screen from the start, without the pointer, and
    // where the pointer rested when it went.
    bool over_the_screen = false;
    SDL_Point resting_pointer{};
    SDL_Window* window = nullptr;
    // The window's size before any fit, for the fit to its decoration once shown.
    SDL_Point wanted{};
    std::unique_ptr<Presenter> presenter;
    std::optional<Canvas> canvas;
    int scene_width = 0;
    int scene_height = 0;
    // How the last unit's scene meets a host's window or a full screen.
    SceneFit on_a_screen = SceneFit::bars;
    // The window's size before it went full screen, given back when it leaves.
    SDL_Point windowed{};
    RefreshPacer pacer;
    // The event pass's room, kept from pass to pass so that a steady stream of events allocates
    // nothing.
    std::vector<SDL_Event> events = std::vector<SDL_Event>(64);
} state;

void close_window() {
    state.canvas.reset();
    // Before SDL destroys the window's surface.
    state.presenter.reset();
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
}

// Asks SDL for the X11 shared-memory present before the first window is made: far faster than its
// default of a software OpenGL texture (docs/performance.md, Present). A user's own setting of the
// hint still wins. Whether it was asked for.
bool prefer_shared_memory_present() {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11" || SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) {
        return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return true;
}

// Gives the choice back to SDL's default path. SDL chooses its present path once per video
// subsystem: every window of the old one must be gone.
void fall_back_to_default_present() {
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    restart_video();
}

// The window's surface is made while the window is still hidden. SDL's default present path
// builds its renderer at the first surface, and an OpenGL renderer makes the native window anew:
// a window already shown would vanish and come back as another one, and whatever found the first
// (a window manager's state, a screen capture) would hold a window that is gone. Some screens (30
// bits a pixel) have no pixel format that the shared-memory path knows: that path then gives way
// to the default one, still before any window shows. A desktop system's own present is tried
// first, and where it cannot serve the window's own surface serves.
void open_window(const char* caption, Uint32 extra_flags) {
    const NewWindow made = create_window(caption, state.scene_width, state.scene_height, extra_flags);
    state.window = made.window;
    state.wanted = made.wanted;
}

// Another program's window, which its owner made, maps, sizes and ends: SDL reads its size and
// visual, and the shared-memory present draws on that visual, where an OpenGL renderer may refuse
// it. The program sets nothing on it, its caption and properties included.
void make_host_window() {
    prefer_shared_memory_present();
    const unsigned long id = state.host_window ? state.host_window : host_window::default_window();
    if (const std::optional<std::string> problem = host_window::problem(id)) {
        fail_with(problem->c_str());
    }
    // SDL (2.26 to 2.32) makes every window it takes a drop target while drops are heard (XdndAware
    // on X11, DragAcceptFiles on Windows), and leaves the mark on it: the program takes no drops.
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    // SDL takes the X window's id, or the window's handle, as its pointer.
    state.window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(id));  // NOLINT(performance-no-int-to-ptr)
    if (!state.window) {
        fail("SDL_CreateWindowFrom");
    }
    close_at_shut_down(close_window);
    host_window::watch(state.window);
    state.presenter = window_surface_presenter(state.window);
}

void make_window(const char* caption) {
    const bool shared_memory = prefer_shared_memory_present();
    open_window(caption, wayland::window_flags());
    close_at_shut_down(close_window);
    if ((state.presenter = wayland::make_presenter(state.window))) {
        return;
    }
    state.presenter = window_surface_presenter(state.window);
    if (SDL_GetWindowSurface(state.window)) {
        return;
    }
    if (!shared_memory) {
        fail("SDL_GetWindowSurface");
    }
    state.presenter.reset();
    SDL_DestroyWindow(state.window);
    fall_back_to_default_present();
    open_window(caption, 0);
    state.presenter = window_surface_presenter(state.window);
    if (!SDL_GetWindowSurface(state.window)) {
        fail("SDL_GetWindowSurface");
    }
}

// A host's window and a full screen are screens, whose shape the scene may take.
SceneFit fit_now() {
    const bool screen = state.in_host_window || (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0;
    return screen ? state.on_a_screen : SceneFit::bars;
}

void begin_session() {
    start_video_session(!state.session_started);
    state.session_started = true;
}

}  // namespace

void start_session() {
    begin_session();
    state.session_ahead = true;
}

Canvas* start_display(const char* caption, int width, int height, SceneFit on_a_screen) {
    // Once for each display set-up: SDL counts its starts, and a fall-back to its default present
    // must end the video session it restarts.
    if (!std::exchange(state.session_ahead, false)) {
        begin_session();
    }
    state.on_a_screen = on_a_screen;
    if (state.window) {
        if (!state.in_host_window) {
            SDL_SetWindowTitle(state.window, caption);
        }
        state.canvas->retarget(state.canvas->surface(), fit_now());
        return &*state.canvas;
    }
    state.scene_width = width;
    state.scene_height = height;
    if (state.in_host_window) {
        make_host_window();
    } else {
        make_window(caption);
        show_window(state.window, state.wanted);
        if (state.over_the_screen) {
            toggle_full_screen();
            SDL_ShowCursor(SDL_DISABLE);
            SDL_GetGlobalMouseState(&state.resting_pointer.x, &state.resting_pointer.y);
        }
    }
    retake_surface();
    return &*state.canvas;
}

void draw_in_host_window(unsigned long id) {
    state.in_host_window = true;
    state.host_window = id;
    host_window::choose_video_driver();
    // The host, not the program, keeps the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

bool drawing_in_host_window() { return state.in_host_window; }

void show_over_the_screen() {
    state.over_the_screen = true;
    // The screen saver is showing: the system may still turn the screen off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

bool window_over_the_screen() { return state.over_the_screen; }

SDL_Point resting_pointer() { return state.resting_pointer; }

SDL_Window* program_window() { return state.window; }

Canvas* window_canvas() { return state.canvas ? &*state.canvas : nullptr; }

Presenter* window_presenter() { return state.presenter.get(); }

RefreshPacer& window_pacer() { return state.pacer; }

std::vector<SDL_Event>& event_room() { return state.events; }

bool window_seen() { return !state.canvas || state.canvas->seen(); }

void retake_surface() {
    SDL_Surface* surface = state.presenter->take_surface();
    if (!surface) {
        state.presenter = window_surface_presenter(state.window);
        surface = state.presenter->take_surface();
    }
    if (!surface) {
        fail("SDL_GetWindowSurface");
    }
    if (state.canvas) {
        state.canvas->retarget(surface, fit_now());
    } else {
        state.canvas.emplace(surface, state.scene_width, state.scene_height, fit_now());
    }
}

// Back from full screen, the window takes the size it had before: SDL (2.26 to 2.32.4) moves it
// back but never sizes it, and kwin, which makes a window as tall as the screen maximized in one
// direction, restores a size of its own choosing.
void toggle_full_screen() {
    SDL_Window* window = state.window;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowSize(window, &state.windowed.x, &state.windowed.y);
    }
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        report_failure("SDL_SetWindowFullscreen");
        return;
    }
    if (full) {
        SDL_SetWindowSize(window, state.windowed.x, state.windowed.y);
    }
}

}  // namespace platform
