// Ending the process, and the failures reported on the way.
//
// One rule for failures, everywhere below the units:
// - a failure that leaves nothing to go on with (SDL, the window, the font) ends the process:
//   fail() by the failed function's name and SDL's error, fail_with() in words of its own;
// - a failure that costs one frame, one line of text or the icon is reported with
//   report_failure(), once for each function by the name of the call that failed, and the
//   program goes on;
// - a failure after which no shut-down can run (a lost display) ends at once: end_at_once().
// What a failure is, is told by what SDL reports about its objects, never by the words of an
// error message, which another SDL release may put otherwise.
#pragma once

#include "failure/report.h"
#include "platform/message.h"

#include <functional>

namespace platform {

// The failure that costs a frame, a line of text or the icon, in the rule's words.
using failure::report_failure;

// What is said when the connection to the display breaks, on any desktop system.
Message connection_lost();

// What start-up opened registers how to close it, in the order of opening; the ending closes
// everything in the reverse order, so that the font goes before SDL_ttf, the window before SDL.
void close_at_shut_down(std::function<void()> close);

// Closes what start-up opened, ends with status 0.
[[noreturn]] void shut_down_and_exit();

// Reports a failed call that leaves nothing to go on with, by its function's name and SDL's
// error (in SDL's words), on stderr; shuts down and ends with status 1.
[[noreturn]] void fail(const char* function);

// Says what went wrong in one line on stderr (after the program's name), shuts down and ends with
// status 1.
[[noreturn]] void fail_with(const Message& message);

// Says what went wrong in one line on stderr and ends with status 1 at once: no shut-down and
// nothing at exit, for a failure after which they cannot run, such as a lost display.
[[noreturn]] void end_at_once(const Message& message);

// Ends with status 0 at once, nothing said: an ending that the program's surroundings chose, after
// which no shut-down can run, such as a screensaver's host destroying the window drawn in.
[[noreturn]] void end_at_once_as_asked();

}  // namespace platform
