// Another program's window on Linux: an X window, checked, watched and told lost by the X11
// backend; SDL's X11 driver takes its id, also in a Wayland session.
#include "platform/host_window.h"

#include "platform/x11/x11.h"

#include <algorithm>

namespace platform::host_window {

void choose_video_driver() { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT); }

unsigned long default_window() { return x11::root_window(); }

std::optional<std::string> problem(unsigned long id) { return x11::host_window_problem(id); }

void watch(SDL_Window* window) { x11::watch_host_window(window); }

bool gone(std::span<const SDL_Event> events, SDL_Window* window) {
    return std::ranges::any_of(events,
                               [window](const SDL_Event& event) { return x11::tells_destruction(event, window); });
}

}  // namespace platform::host_window
