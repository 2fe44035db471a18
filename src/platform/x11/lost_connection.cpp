// A broken connection to the X display ends the process at once.
#include "platform/process.h"
#include "platform/x11/x11.h"

#include <X11/Xlib.h>

#include <string_view>

namespace platform::x11 {
namespace {

// Xlib calls this on any request that finds the connection gone, and ends the process itself
// if it returns. Its default handler calls exit(), whose clean-up would ask the dead server to
// destroy the window and wait for its answer for ever; nothing may touch the connection now.
int end_on_io_error(Display*) { end_at_once(LOST_DISPLAY); }

}  // namespace

void end_on_broken_connection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // One handler for the process: SDL's libX11 is the one linked here, and it holds it for
    // every connection SDL opens.
    if (driver && std::string_view(driver) == "x11") {
        XSetIOErrorHandler(end_on_io_error);
    }
}

}  // namespace platform::x11
