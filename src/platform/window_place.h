// The window's place and size on the desktop: fitted to the work area at the desktop's scale,
// fitted again to the decoration once shown; or over every display.
#pragma once

#include "platform/door.h"

#include <SDL.h>

#include <memory>

namespace platform {

// A window just made, and the size it asks for before any fit: the scene's times the desktop's
// scale.
struct NewWindow {
    SDL_Window* window;
    SDL_Point wanted;
    // What the door knows of it.
    std::unique_ptr<DoorWindow> taken;
};

// Creates the window hidden, for a scene of scene_width × scene_height times the desktop's
// scale, fitted to the display's usable area, with its caption (UTF-8), its least size and its
// icon, and SDL's flags `extra_flags` beside its own; the door takes it as soon as it is made. A
// window that cannot be made reports what failed and ends with status 1.
NewWindow create_window(const char* caption, int scene_width, int scene_height, Uint32 extra_flags, Door& door);

// Creates the window hidden over every display, as a screensaver covers the desktop: without a
// frame, above the other windows, its client area the union of the displays' bounds (a display left
// of or above the first is at negative coordinates), and SDL's flags `extra_flags` beside its own;
// the door takes it as soon as it is made. A window that cannot be made reports what failed and
// ends with status 1.
NewWindow create_window_over_the_displays(const char* caption, Uint32 extra_flags, Door& door);

// Shows the window and, where the door tells of a window manager that decorates it, fits the size
// it wanted again once the decoration is known.
void show_window(SDL_Window* window, SDL_Point wanted, DoorWindow& taken);

}  // namespace platform
