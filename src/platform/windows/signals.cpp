// The signals that end the program from outside, on Windows: SDL's own handlers of SIGINT and
// SIGTERM turn them into quit requests; Windows has neither SIGHUP nor SIGPIPE.
#include "platform/signals.h"

namespace platform {

void take_signals() {}

bool stop_signal_came() { return false; }

}  // namespace platform
