// The platform's state for the process, in one object: SDL's session, the window and its door,
// the event pass's room, the closings. Made at its first use, never destroyed: nothing at exit may
// ask a dead display for anything, and what a closing holds stays reachable until the closing runs.
#pragma once

#include "platform/door.h"
#include "platform/presenter.h"
#include "renderer/canvas.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct State {
    struct Session {
        bool started = false;
        // Started by start_session for the display set-up to come.
        bool ahead = false;
    } session;

    // The window is destroyed by its closing alone. The canvas holds no SDL resource.
    struct Window {
        // Another program's window to draw in, a screensaver host's; 0 for the host's default.
        bool in_host_window = false;
        unsigned long host_window = 0;
        // The whole screen, as a screensaver: over every display from the start, without the
        // pointer, and where the pointer rested when it went.
        bool over_the_screen = false;
        SDL_Point resting_pointer{};
        SDL_Window* window = nullptr;
        // The door of the system SDL's video driver is of, chosen when the window is made; the
        // one that draws in a host's window, chosen before SDL starts.
        Door* door = nullptr;
        Door* host_door = nullptr;
        // What each of the two doors knows of the window, made when the window is made and taken
        // again once it has its surface; freed before the window.
        std::unique_ptr<DoorWindow> taken;
        std::unique_ptr<DoorWindow> host_taken;
        // The window's size before any fit, for the fit to its decoration once shown.
        SDL_Point wanted{};
        std::unique_ptr<Presenter> presenter;
        std::optional<renderer::Canvas> canvas;
        int scene_width = 0;
        int scene_height = 0;
        // How the last unit's scene meets a host's window or a full screen.
        renderer::SceneFit on_a_screen = renderer::SceneFit::bars;
        // The window's size before it went full screen, given back when it leaves.
        SDL_Point windowed{};
    } window;

    // The event pass's room, kept from pass to pass so that a steady stream of events allocates
    // nothing.
    std::vector<SDL_Event> events = std::vector<SDL_Event>(64);

    struct Process {
        // What start-up opened, closed from the last opened to the first.
        std::vector<std::function<void()>> closers;
    } process;
};

State& state();

}  // namespace platform
