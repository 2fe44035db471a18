// The one window: made hidden, shown, drawn in as another program's or over the whole screen, its
// surface taken again, full screen and back; its door chosen once, when it is made.
#pragma once

#include "platform/presenter.h"
#include "renderer/canvas.h"

#include <SDL.h>

namespace platform {

// Starts the video session without a window, for what must be found before any window shows (the
// menu's font): a start-up that fails there ends with its one line and no window. start_display
// starts it too.
void start_session();

// Starts the video session, opens the window for a scene of scene_width × scene_height once and
// keeps it for the process, sets the caption (UTF-8) and returns the window's canvas. A start-up
// that cannot succeed reports what failed on stderr and ends with status 1. `on_a_screen` is how
// the scene meets a screen of another shape than its own, a host's window, the window over every
// display or the window in full screen: the menu keeps its shape between bars, an animation
// spreads over it all; the window itself, of the scene's shape, shows the scene with bars wherever
// its size is forced.
renderer::Canvas* start_display(const char* caption, int scene_width, int scene_height,
                                renderer::SceneFit on_a_screen = renderer::SceneFit::bars);

// Before the first display set-up: the window is to be another program's, given by its X window
// id (on Windows its handle), or 0 for the system's default (X11's root window); a screensaver's
// host's. It is drawn in as it is, and never mapped, moved, sized, named or read for input.
void draw_in_host_window(unsigned long id);

// Before the first display set-up: the window is to cover the whole screen as a screensaver does,
// every display of it, from the start and without the pointer: one window without a frame over
// the union of the displays, above the others, its scene widened to it as to a full screen's; any
// key, button or move of the mouse ends the process (see wake.h).
void show_over_the_screen();
bool window_over_the_screen();
// Where the pointer rested on the desktop when the window went over the screen.
SDL_Point resting_pointer();

// The window, its canvas and its presenter; null before the first display set-up.
SDL_Window* program_window();
renderer::Canvas* window_canvas();
Presenter* window_presenter();

// Whether anyone can see the window, as its events tell: while nobody does, the canvas draws and
// presents nothing and the frame waits sleep coarsely.
void set_window_seen(bool seen);

// Moves the canvas to the presenter's surface as it is now, such as after a resize; the next
// frame shows whole. Where a desktop system's own present can no longer serve, SDL's window
// surface serves from now on.
void retake_surface();

// Switches the window to full screen on its display, or back to the size it had before.
void toggle_full_screen();

}  // namespace platform
