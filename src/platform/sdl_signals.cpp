// The signals that end the program from outside, where the system's own are SDL's to hear: its
// handlers of SIGINT and SIGTERM, where there are such signals, turn them into quit requests; there
// is no SIGHUP, and no SIGPIPE to keep off.
#include "platform/signals.h"

namespace platform {

void take_signals() {}

bool stop_signal_came() { return false; }

}  // namespace platform
