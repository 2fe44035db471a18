// A lost display connection, X11's or Wayland's, ends the process at once.
#include "platform/lost_display.h"

#include "platform/process.h"
#include "platform/window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client-core.h>

#include <string_view>

namespace platform {
namespace {

constexpr const char* LOST = "the connection to the display was lost";

// Xlib calls this on any request that finds the connection gone, and ends the process itself
// if it returns. Its default handler calls exit(), whose clean-up would ask the dead server to
// destroy the window and wait for its answer for ever; nothing may touch the connection now.
int end_on_io_error(Display*) { end_at_once(LOST); }

// Whether the window's Wayland connection has failed for good: wl_display_get_error names the
// error that broke it, and is 0 while it is sound. False on other video drivers.
bool wayland_connection_broken() {
    SDL_Window* window = program_window();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return false;
    }
    return wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace

void end_on_lost_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // One handler for the process: SDL's libX11 is the one linked here, and it holds it for
    // every connection SDL opens.
    if (driver && std::string_view(driver) == "x11") {
        XSetIOErrorHandler(end_on_io_error);
    }
}

void end_if_quit_on_lost_display(const SDL_Event& event) {
    if (event.type == SDL_QUIT && wayland_connection_broken()) {
        end_at_once(LOST);
    }
}

}  // namespace platform
