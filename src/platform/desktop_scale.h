// The scale the desktop asks programs to draw at: 2 on a screen set to 200 %.
#pragma once

#include <SDL.h>

namespace platform {

// The scale from the desktop's X resources and GDK_SCALE, as desktops publish it on X11: Xft.dpi
// / 96, overridden by GDK_SCALE where it is a whole number >= 1; a missing or malformed value
// means 1, and the result is clamped to 1..4. Either argument may be null.
double content_scale(const char* resources, const char* gdk_scale);

// The desktop's scale for the window's display: its root window's RESOURCE_MANAGER and the
// environment's GDK_SCALE on X11 (GDK_SCALE alone where the program is built without X11); the
// monitor's DPI / 96 on Windows, clamped to 1..4; 1 on other video drivers.
double desktop_scale(SDL_Window* window);

}  // namespace platform
