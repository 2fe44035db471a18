// The one window: made hidden, shown, drawn in as another program's or over the whole screen, its
// surface taken again, full screen and back; its door chosen once, when it is made.
#include "platform/window.h"

#include "platform/doors.h"
#include "platform/frame_timer.h"
#include "platform/process.h"
#include "platform/state.h"
#include "platform/video_session.h"
#include "platform/window_place.h"

#include <optional>
#include <string>
#include <utility>

namespace platform {
namespace {

State::Window& window_state() { return state().window; }

void close_window() {
    State::Window& state = window_state();
    state.canvas.reset();
    // Before SDL destroys the window's surface.
    state.presenter.reset();
    state.taken.reset();
    state.host_taken.reset();
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
}

// Asks SDL for its framebuffer without acceleration before the first window is made, where the
// door finds it the fastest, far faster than SDL's default of a software OpenGL texture
// (docs/performance.md, Present). A user's own setting of the hint still wins. Whether it was
// asked for.
bool prefer_unaccelerated_framebuffer(const Door& door) {
    if (!door.unaccelerated_framebuffer_is_fastest() || SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) {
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
// (a window manager's state, a screen capture) would hold a window that is gone. Where the
// framebuffer the door preferred gives no surface (door.h), it gives way to the default path,
// still before any window shows. A desktop system's own present is tried
// first, and where it cannot serve the window's own surface serves.
void open_window(const char* caption, Uint32 extra_flags) {
    State::Window& state = window_state();
    NewWindow made = state.over_the_screen
                         ? create_window_over_the_displays(caption, extra_flags, *state.door)
                         : create_window(caption, state.scene_width, state.scene_height, extra_flags, *state.door);
    state.window = made.window;
    state.wanted = made.wanted;
    state.taken = std::move(made.taken);
}

// Another program's window, which its owner made, maps, sizes and ends: SDL reads its size and
// visual, and the shared-memory present draws on that visual, where an OpenGL renderer may refuse
// it. The program sets nothing on it, its caption and properties included.
void make_host_window() {
    State::Window& state = window_state();
    state.door = &door_of_driver(SDL_GetCurrentVideoDriver());
    Door& host = *state.host_door;
    prefer_unaccelerated_framebuffer(*state.door);
    const unsigned long id = state.host_window ? state.host_window : host.default_host_window();
    if (const std::optional<Message> problem = host.host_window_problem(id)) {
        fail_with(*problem);
    }
    // SDL (2.26 to 2.32) makes every window it takes a drop target while drops are heard, and
    // leaves the mark on it: the program takes no drops.
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    // SDL takes the system's id or handle of the window as its pointer.
    state.window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(id));  // NOLINT(performance-no-int-to-ptr)
    if (!state.window) {
        fail("SDL_CreateWindowFrom");
    }
    close_at_shut_down(close_window);
    state.taken = state.door->take_window(state.window);
    state.host_taken = host.take_window(state.window);
    state.host_taken->watch_host_window();
    if (!(state.presenter = state.taken->make_presenter())) {
        state.presenter = window_surface_presenter(state.window);
    }
}

void make_window(const char* caption) {
    State::Window& state = window_state();
    state.door = &door_of_driver(SDL_GetCurrentVideoDriver());
    Door& door = *state.door;
    const bool unaccelerated = prefer_unaccelerated_framebuffer(door);
    open_window(caption, door.window_flags());
    close_at_shut_down(close_window);
    if ((state.presenter = state.taken->make_presenter())) {
        return;
    }
    state.presenter = window_surface_presenter(state.window);
    if (SDL_GetWindowSurface(state.window)) {
        state.taken = door.take_window(state.window);
        return;
    }
    if (!unaccelerated) {
        fail("SDL_GetWindowSurface");
    }
    state.presenter.reset();
    state.taken.reset();
    SDL_DestroyWindow(state.window);
    fall_back_to_default_present();
    open_window(caption, 0);
    state.presenter = window_surface_presenter(state.window);
    if (!SDL_GetWindowSurface(state.window)) {
        fail("SDL_GetWindowSurface");
    }
    state.taken = door.take_window(state.window);
}

// A host's window, the window over every display, a full screen and a page are screens, whose
// shape the scene may take.
renderer::SceneFit fit_now() {
    const State::Window& state = window_state();
    const bool screen = state.in_host_window || state.over_the_screen || state.taken->window_is_a_screen() ||
                        (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0;
    return screen ? state.on_a_screen : renderer::SceneFit::bars;
}

// Shown, given the keys and without the pointer: a move of the mouse is measured from where it
// rests now.
void show_over_the_displays() {
    State::Window& state = window_state();
    SDL_ShowWindow(state.window);
    SDL_RaiseWindow(state.window);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_GetGlobalMouseState(&state.resting_pointer.x, &state.resting_pointer.y);
}

void begin_session() {
    State::Session& session = state().session;
    start_video_session(!session.started);
    session.started = true;
}

}  // namespace

void start_session() {
    begin_session();
    state().session.ahead = true;
}

renderer::Canvas* start_display(const char* caption, int width, int height, renderer::SceneFit on_a_screen) {
    // Once for each display set-up: SDL counts its starts, and a fall-back to its default present
    // must end the video session it restarts.
    if (!std::exchange(state().session.ahead, false)) {
        begin_session();
    }
    State::Window& state = window_state();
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
        if (state.over_the_screen) {
            show_over_the_displays();
        } else {
            show_window(state.window, state.wanted, *state.taken);
        }
    }
    retake_surface();
    return &*state.canvas;
}

void draw_in_host_window(unsigned long id) {
    State::Window& state = window_state();
    state.in_host_window = true;
    state.host_window = id;
    state.host_door = &host_window_door();
    if (const char* driver = state.host_door->host_video_driver()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_DEFAULT);
    }
    // The host, not the program, keeps the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

void show_over_the_screen() {
    window_state().over_the_screen = true;
    // The screen saver is showing: the system may still turn the screen off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

bool window_over_the_screen() { return window_state().over_the_screen; }

SDL_Point resting_pointer() { return window_state().resting_pointer; }

SDL_Window* program_window() { return window_state().window; }

renderer::Canvas* window_canvas() {
    std::optional<renderer::Canvas>& canvas = window_state().canvas;
    return canvas ? &*canvas : nullptr;
}

Presenter* window_presenter() { return window_state().presenter.get(); }

void set_window_seen(bool seen) {
    window_canvas()->set_seen(seen);
    FrameTimer::tell_window_seen(seen);
}

void retake_surface() {
    State::Window& state = window_state();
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
    State::Window& state = window_state();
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
