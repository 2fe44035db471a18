// What the window does on its own events: a new size, an uncovering, F11, being hidden and shown.
#include "platform/window_events.h"

#include "platform/window.h"

namespace platform {
namespace {

// Minimized or hidden, the window shows nothing of what is drawn; restored or uncovered, it shows
// again. SDL may tell of the restoring before the window is mapped again, when a whole frame
// presented is lost: its showing shows the whole frame again.
void watch_visibility(Uint8 window_event) {
    switch (window_event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: set_window_seen(false); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: set_window_seen(true); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // Another window uncovered ours, or ours was mapped again: what it showed is lost.
            set_window_seen(true);
            window_canvas()->record().show_whole();
            break;
        default: break;
    }
}

}  // namespace

void watch_window_event(const SDL_Event& event) {
    SDL_Window* window = program_window();
    if (!window) {
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        retake_surface();
    } else if (event.type == SDL_WINDOWEVENT) {
        watch_visibility(event.window.event);
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        // The switch may give the window a new surface at once; the one taken now is whole.
        toggle_full_screen();
        retake_surface();
    }
}

}  // namespace platform
