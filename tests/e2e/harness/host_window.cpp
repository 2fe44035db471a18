// A window made by the test as a screensaver host makes its own: override-redirect, mapped first,
// its button presses selected by its owner; for the program to draw in.
#include "host_window.h"

#include "program.h"
#include "properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <optional>

namespace e2e {

HostWindow::HostWindow(XServer& server, int width, int height)
    : HostWindow(server, width, height, ButtonPressMask | KeyPressMask | StructureNotifyMask) {}

HostWindow::HostWindow(XServer& server, int width, int height, long own_event_mask)
    : server_(&server), own_event_mask_(own_event_mask) {
    Display* display = server.connection();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = own_event_mask_;
    window_ = XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(display, window_);
    XSync(display, False);
}

HostWindow::~HostWindow() { destroy(); }

std::string HostWindow::id_text() const {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window_);
    return text;
}

void HostWindow::resize(int width, int height) {
    XResizeWindow(server_->connection(), window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(server_->connection(), False);
}

// At (0, 0) of the root window, its coordinates are the root's.
void HostWindow::cover(const Rect& area) { cover_for_a_moment(*server_, area); }

void HostWindow::destroy() {
    // After the server's end there is nothing left to destroy.
    if (window_ && server_->connection()) {
        XDestroyWindow(server_->connection(), window_);
        XSync(server_->connection(), False);
        window_ = 0;
    }
}

Image HostWindow::capture() const { return capture_window(server_->connection(), window_); }

HostWindow::State HostWindow::state() const {
    Display* display = server_->connection();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window_, &attributes);
    bool named = false;
    for (const char* name : {"WM_NAME", "_NET_WM_NAME"}) {
        const std::optional<WindowProperty> property =
            window_property(*server_, window_, XInternAtom(display, name, False));
        named = named || (property && property->type != 0);
    }
    return {attributes.x,
            attributes.y,
            attributes.width,
            attributes.height,
            attributes.map_state == IsViewable,
            attributes.override_redirect != 0,
            attributes.all_event_masks,
            named};
}

}  // namespace e2e
