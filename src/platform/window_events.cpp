// What the window does on its own events: a new size, an uncovering, F11.
#include "platform/window_events.h"

#include "platform/full_screen.h"
#include "platform/window.h"

namespace platform {

void watch_window_event(const SDL_Event& event) {
    SDL_Window* window = program_window();
    if (!window) {
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        retake_surface();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        // Another window uncovered ours: what it showed there is lost.
        window_canvas()->show_whole();
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        // The switch may give the window a new surface at once; the one taken now is whole.
        toggle_full_screen(window);
        retake_surface();
    }
}

}  // namespace platform
