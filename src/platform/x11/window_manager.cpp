// What the window manager tells of itself and of our window's decoration, and the desktop's
// resources: properties of the root window and of ours.
#include "platform/x11/property.h"
#include "platform/x11/x11.h"

#include <X11/Xatom.h>

#include <vector>

namespace platform::x11 {

bool window_manager_running(SDL_Window* window) {
    const auto x11 = x11_window(window);
    if (!x11) {
        return false;
    }
    const std::vector<long> check =
        x11_cardinals(x11->display, DefaultRootWindow(x11->display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    return !check.empty() && check[0] != 0;
}

std::optional<DecorationExtents> decoration_extents(SDL_Window* window) {
    const auto x11 = x11_window(window);
    if (!x11) {
        return std::nullopt;
    }
    const std::vector<long> extents = x11_cardinals(x11->display, x11->window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (extents.empty()) {
        return std::nullopt;
    }
    return DecorationExtents{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                             static_cast<int>(extents[3])};
}

std::string desktop_resources(SDL_Window* window) {
    const auto x11 = x11_window(window);
    if (!x11) {
        return {};
    }
    return x11_text(x11->display, DefaultRootWindow(x11->display), XA_RESOURCE_MANAGER, XA_STRING);
}

}  // namespace platform::x11
