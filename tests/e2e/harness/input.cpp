// Working the program's window as a user and a window manager do: keys, the close request, another
// window passing over it, a resize.
#include "program.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace e2e {
namespace {

// A client message to the root window about ours, as pagers and window-manager tools send them.
void send_to_root(Display* display, Window window, const char* type, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    std::ranges::copy(data, event.xclient.data.l);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

void Program::press(const char* key, std::initializer_list<const char*> modifiers) {
    press_in(*server_, window_, key, modifiers);
}

void press_in(XServer& server, XWindow window, const char* key, std::initializer_list<const char*> modifiers) {
    Display* display = server.connection();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    auto code = [display](const char* name) { return XKeysymToKeycode(display, XStringToKeysym(name)); };
    for (const char* modifier : modifiers) {
        XTestFakeKeyEvent(display, code(modifier), True, CurrentTime);
    }
    XTestFakeKeyEvent(display, code(key), True, CurrentTime);
    XTestFakeKeyEvent(display, code(key), False, CurrentTime);
    for (const char* modifier : modifiers) {
        XTestFakeKeyEvent(display, code(modifier), False, CurrentTime);
    }
    XSync(display, False);
}

void Program::request_close() { request_close_of(*server_, window_); }

void request_close_of(XServer& server, XWindow window) {
    Display* display = server.connection();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

void move_pointer(XServer& server, int x, int y) {
    Display* display = server.connection();
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

void click_at(XServer& server, int x, int y) {
    move_pointer(server, x, y);
    Display* display = server.connection();
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XSync(display, False);
}

void Program::cover(const Rect& area) {
    const Rect client = client_area();
    cover_for_a_moment(*server_, {client.x + area.x, client.y + area.y, area.width, area.height});
}

void cover_for_a_moment(XServer& server, const Rect& area) {
    Display* display = server.connection();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // As a pixel of a 24-bit TrueColor screen.
    attributes.background_pixel = (static_cast<unsigned long>(COVER_COLOUR.r) << 16) |
                                  (static_cast<unsigned long>(COVER_COLOUR.g) << 8) | COVER_COLOUR.b;
    const Window over =
        XCreateWindow(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                      static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, over);
    XSync(display, False);
    // Until the screen shows it, so that what it covered has to be drawn again.
    eventually(
        [&] {
            const Image shown = capture_window(display, over);
            return !shown.pixels.empty() && shown.at(shown.width / 2, shown.height / 2) == COVER_COLOUR;
        },
        5s);
    XDestroyWindow(display, over);
    XSync(display, False);
}

namespace {

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

bool Program::minimize() {
    Display* display = server_->connection();
    XIconifyWindow(display, window_, DefaultScreen(display));
    XSync(display, False);
    return eventually([&] { return !viewable(display, window_); }, 5s);
}

bool Program::restore() {
    Display* display = server_->connection();
    XMapRaised(display, window_);
    XSync(display, False);
    return eventually([&] { return viewable(display, window_); }, 5s);
}

// Out of a maximization, as dragging the window or its border does: a maximized window keeps its
// place and size against a pager's request.
void unmaximize(Display* display, Window window) {
    constexpr long REMOVE = 0;
    send_to_root(display, window, "_NET_WM_STATE",
                 {REMOVE, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                  static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
}

void Program::move(int x, int y) {
    Display* display = server_->connection();
    unmaximize(display, window_);
    // The position, from a pager (source 2), and the window's own gravity.
    constexpr long PLACE_FROM_PAGER = (1L << 8) | (1L << 9) | (2L << 12);
    send_to_root(display, window_, "_NET_MOVERESIZE_WINDOW", {PLACE_FROM_PAGER, x, y, 0, 0});
    XSync(display, False);
}

void Program::resize(int width, int height) {
    Display* display = server_->connection();
    if (server_->window_manager_check() == 0) {
        XResizeWindow(display, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    } else {
        // Then the size, from a pager (source 2), which window managers grant.
        unmaximize(display, window_);
        constexpr long SIZE_FROM_PAGER = (1L << 10) | (1L << 11) | (2L << 12);
        send_to_root(display, window_, "_NET_MOVERESIZE_WINDOW", {SIZE_FROM_PAGER, 0, 0, width, height});
    }
    XSync(display, False);
}

}  // namespace e2e
