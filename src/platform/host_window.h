// Another program's window to draw in, a screensaver host's, as each system names and watches it:
// an X window's id on Linux, a window's handle (HWND) on Windows. linux/host_window.cpp and
// windows/host_window.cpp each give these.
#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <string>

namespace platform::host_window {

// Before the video session starts: the video driver that takes such an id, if SDL would choose
// another.
void choose_video_driver();

// The window meant where a host names none: X's root window; on Windows none (0).
unsigned long default_window();

// Why the program cannot draw in the window, if it cannot.
std::optional<std::string> problem(unsigned long id);

// Once SDL has taken the window: what the program must hear of it, its resizes, exposures and end.
void watch(SDL_Window* window);

// Whether an event pass, or the window's own state, tells that its owner destroyed it.
bool gone(std::span<const SDL_Event> events, SDL_Window* window);

}  // namespace platform::host_window
