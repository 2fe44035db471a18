// A broken connection to the X display ends the process at once.
#include "platform/x11/x11.h"

#include "platform/process.h"

#include <X11/Xlib.h>

namespace platform::x11 {
namespace {

// Xlib calls this on any request that finds the connection gone, and ends the process itself
// if it returns. Its default handler calls exit(), whose clean-up would ask the dead server to
// destroy the window and wait for its answer for ever; nothing may touch the connection now.
int end_on_io_error(Display*) { end_at_once(connection_lost()); }

}  // namespace

// One handler for the process: SDL's libX11 is the one linked here, and it holds it for every
// connection SDL opens, and for the program's own; SDL (2.26 to 2.32) sets none of its own.
void X11Door::end_on_broken_connection() { XSetIOErrorHandler(end_on_io_error); }

}  // namespace platform::x11
