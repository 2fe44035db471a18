// X11's door: the window manager and the window's decoration, and the desktop's scale from its
// resources; properties of the root window and of ours.
#include "platform/x11/door.h"

#include "platform/x11/property.h"
#include "platform/x11/resource_scale.h"
#include "platform/x11/x11.h"

#include <X11/Xatom.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform::x11 {

Door& door() {
    static X11Door x11;
    return x11;
}

std::unique_ptr<DoorWindow> X11Door::take_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return std::make_unique<X11Window>(window, info.info.x11.display, info.info.x11.window);
    }
    return std::make_unique<DoorWindow>();
}

// Only over SDL's framebuffer without acceleration, whose surface is shared memory on the window
// itself: SDL's accelerated present draws through a renderer, on a window it may make anew.
std::unique_ptr<Presenter> X11Window::make_presenter() {
    if (SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_TRUE)) {
        return nullptr;
    }
    return shared_memory_present(window_, display_, x_window_);
}

// The root window's RESOURCE_MANAGER, as desktops publish it, and the environment's GDK_SCALE.
double X11Window::desktop_scale() {
    const std::string resources = x11_text(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING);
    return resource_scale(resources.c_str(), std::getenv("GDK_SCALE"));
}

// _NET_SUPPORTING_WM_CHECK on the root window.
bool X11Window::window_manager_running() {
    const std::vector<long> check =
        x11_cardinals(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    return !check.empty() && check[0] != 0;
}

// _NET_FRAME_EXTENTS on ours, once the window manager has set it.
std::optional<DecorationExtents> X11Window::decoration() {
    const std::vector<long> extents = x11_cardinals(display_, x_window_, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (extents.empty()) {
        return std::nullopt;
    }
    return DecorationExtents{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                             static_cast<int>(extents[3])};
}

}  // namespace platform::x11
