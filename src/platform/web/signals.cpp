// The signals that end the program from outside, in the browser: a page has none; it ends when the
// page closes, with nothing run after.
#include "platform/signals.h"

namespace platform {

void take_signals() {}

bool stop_signal_came() { return false; }

}  // namespace platform
