// The one window of the process and what lives as long as it: start-up, caption, font,
// events, present, shut-down.
#pragma once

#include "platform/color.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <span>
#include <vector>

namespace platform {

// Starts SDL and SDL_ttf (again, harmlessly, if they run), opens the window once and keeps
// it for the process, sets the caption (UTF-8) and returns the window's drawing surface.
// A start-up that cannot succeed reports what failed on stderr and ends with status 1.
SDL_Surface* start_display(const char* caption);

// Shows the frame drawn into `screen`. When the window changed under the program (a resize),
// the old surface can no longer be shown: `screen` is replaced by the window's new one.
void present(SDL_Surface*& screen);

// Takes every queued event at once, which empties the queue; valid until the next call.
std::span<const SDL_Event> take_events();

// The window-close request, or a press of Escape whatever the modifiers.
bool is_stop_request(const SDL_Event& event);

// Whether a batch of events holds a stop request.
bool holds_stop_request(std::span<const SDL_Event> events);

// Fills the surface, within its clip rectangle, with one colour.
void clear(SDL_Surface* surface, Color color);

// Where the font shipped with the program is looked for: data/ beside the executable, then
// the installed layout's ../share/animacoes/. Never the working directory.
std::vector<std::filesystem::path> default_font_candidates();

// Opens the first candidate that renders every sample at `points`; the font lives until
// shut-down. When none does, names every path tried on stderr and ends with status 1.
TTF_Font* load_font(std::span<const std::filesystem::path> candidates, int points,
                    std::span<const char* const> samples);

// Closes the font and the window, shuts SDL_ttf and SDL down, ends with status 0.
[[noreturn]] void shut_down_and_exit();

// Reports a failed call, by its function's name and SDL's error, on stderr; once for each
// function, since the loops would repeat it every frame.
void report_failure(const char* function);

// Reports a failed call that leaves nothing to go on with, by its function's name and SDL's
// error, on stderr; shuts down and ends with status 1.
[[noreturn]] void fail(const char* function);

}  // namespace platform
