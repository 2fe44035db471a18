// What the window manager tells of itself and of our window's decoration (X11 only).
#include "platform/window_manager.h"

#include "platform/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace platform {
namespace {

// The first `count` values of a 32-bit property; empty when it is missing or shorter.
std::vector<long> cardinals(Display* display, Window window, const char* name, Atom type, long count) {
    const Atom property = XInternAtom(display, name, True);
    if (property == None) {
        return {};
    }
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, property, 0, count, False, type, &actual, &format, &items, &left, &data) ==
            Success &&
        data) {
        // Xlib hands 32-bit items over as longs.
        if (format == 32 && items >= static_cast<unsigned long>(count)) {
            const auto* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

}  // namespace

bool window_manager_running(SDL_Window* window) {
    const auto x11 = x11_window(window);
    if (!x11) {
        return false;
    }
    const std::vector<long> check =
        cardinals(x11->display, DefaultRootWindow(x11->display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    return !check.empty() && check[0] != 0;
}

std::optional<DecorationExtents> decoration_extents(SDL_Window* window) {
    const auto x11 = x11_window(window);
    if (!x11) {
        return std::nullopt;
    }
    const std::vector<long> extents = cardinals(x11->display, x11->window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (extents.empty()) {
        return std::nullopt;
    }
    return DecorationExtents{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                             static_cast<int>(extents[3])};
}

}  // namespace platform
