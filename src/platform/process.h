// Ending the process, and the failures reported on the way.
#pragma once

namespace platform {

// Closes the font and the window, shuts SDL_ttf and SDL down, ends with status 0.
[[noreturn]] void shut_down_and_exit();

// Reports a failed call, by its function's name and SDL's error, on stderr; once for each
// function, since the loops would repeat it every frame.
void report_failure(const char* function);

// Reports a failed call that leaves nothing to go on with, by its function's name and SDL's
// error, on stderr; shuts down and ends with status 1.
[[noreturn]] void fail(const char* function);

// Says what went wrong in one line on stderr, shuts down and ends with status 1.
[[noreturn]] void fail_with(const char* message);

// Says what went wrong in one line on stderr and ends with status 1 at once: no shut-down and
// nothing at exit, for a failure after which they cannot run, such as a lost display.
[[noreturn]] void end_at_once(const char* message);

}  // namespace platform
