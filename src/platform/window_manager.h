// What the window manager tells of itself and of our window's decoration (X11 only).
#pragma once

#include "platform/window_fit.h"

#include <SDL.h>

#include <optional>

namespace platform {

// Whether a window manager runs on the window's X display (_NET_SUPPORTING_WM_CHECK on the root
// window); false on other video drivers, where nobody decorates the window after it is shown.
bool window_manager_running(SDL_Window* window);

// The decoration (title bar and borders) the window manager put around the window (_NET_FRAME_EXTENTS), once it has.
std::optional<DecorationExtents> decoration_extents(SDL_Window* window);

}  // namespace platform
