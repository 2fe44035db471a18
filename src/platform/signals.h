// The signals that end the program from outside: SIGTERM, SIGINT and SIGHUP, heard from main's
// first instruction on, and a write whose reader is gone. posix/signals.cpp gives these where the
// system has such signals of its own to hear, sdl_signals.cpp where SDL hears them.
#pragma once

namespace platform {

// First in main. From now on SIGTERM, SIGINT and SIGHUP end the process with status 0: at once,
// while no event pass has run (SDL, the window, the font are still being started); once one has,
// by the event pass's next quit request, so that the units shut down as they do on Escape. A write
// to a pipe or socket whose reader is gone (a host that died with the X server, which read the
// program's stderr) fails and is told by the writer, instead of ending the process by SIGPIPE.
void take_signals();

// For the event pass: whether a stop signal came; from the first call on, stop signals wait for it.
bool stop_signal_came();

}  // namespace platform
