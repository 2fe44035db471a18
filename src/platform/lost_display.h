// A lost X display connection ends the process at once.
#pragma once

namespace platform {

// From now on, when the connection to the X display breaks (the server ended at a log-out or
// crashed, a forwarded connection dropped), says so in one line on stderr and ends with status 1
// at once. No-op on other video drivers.
void end_on_lost_display();

}  // namespace platform
