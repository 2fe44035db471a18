// Another program's window drawn in, a screensaver's: checked, watched, and its loss told.
#include "platform/x11/x11.h"

#include "platform/process.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace platform::x11 {
namespace {

// Drawing in another program's window, the program makes no window of its own, and every request
// that fails is one on that window or for its drawing. Its owner may destroy it at any time, as
// xscreensaver does when it stops its hack, and that ends the program as the host asked; Xlib's
// default handler would end it with several lines of its own, through exit(), whose clean-up asks
// the server for more.
int end_on_drawing_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        end_at_once_as_asked();
    }
    char text[128];
    XGetErrorText(display, error->error_code, text, sizeof text);
    end_at_once({std::string("the window drawn in refuses the drawing: ") + text,
                 std::string("A janela em que se desenha recusa o desenho: ") + text});
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// Errors on a connection of this file's own are answers, never failures.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The root window of the X display that DISPLAY names; 0 where there is none.
unsigned long X11Door::default_host_window() {
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    return display ? DefaultRootWindow(display.get()) : 0;
}

// It names no window of the display, or an input-only one.
std::optional<Message> X11Door::host_window_problem(unsigned long id) {
    char hexadecimal[32];
    std::snprintf(hexadecimal, sizeof hexadecimal, "0x%lx", id);
    const std::string named = hexadecimal;
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        return Message{"cannot open the X display to draw in window " + named,
                       "Não foi possível abrir a tela do X para desenhar na janela " + named};
    }
    const XErrorHandler before = XSetErrorHandler(ignore_error);
    XWindowAttributes attributes{};
    const Status found = XGetWindowAttributes(display.get(), id, &attributes);
    XSetErrorHandler(before);
    if (!found) {
        return Message{"no window " + named + " on the X display", "Não há janela " + named + " na tela do X"};
    }
    if (attributes.c_class == InputOnly) {
        return Message{"window " + named + " is input-only and cannot be drawn in",
                       "A janela " + named + " só recebe entrada e não pode ser desenhada"};
    }
    return std::nullopt;
}

// Asks for the window's changes of size and its exposures, and for nothing else: its input is its
// owner's. From now on, a window that goes away ends the process at once with status 0, as its
// owner asked; one that refuses a drawing ends it with one line and status 1.
void X11Window::watch_host_window() {
    // Never the button presses that xscreensaver selects itself: a second client asking for them
    // is refused (BadAccess).
    XSelectInput(display_, x_window_, StructureNotifyMask | ExposureMask);
    XSetErrorHandler(end_on_drawing_error);
    // SDL hands X's own events over only when asked: its destruction is not among its window's.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// X says so of a window it watches, where SDL says only that it is hidden.
bool X11Window::host_window_gone(std::span<const SDL_Event> events) {
    return std::ranges::any_of(events, [this](const SDL_Event& event) {
        if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
            return false;
        }
        const XEvent& told = event.syswm.msg->msg.x11.event;
        return told.type == DestroyNotify && told.xdestroywindow.window == x_window_;
    });
}

}  // namespace platform::x11
