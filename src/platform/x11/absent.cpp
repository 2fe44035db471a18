// Built without X11: X11's door with SDL alone's answers. The window is fitted without its
// decoration, the desktop's scale is GDK_SCALE's alone, a lost X display ends the process through
// Xlib's own handler, and another program's window is never drawn in.
#include "platform/x11/door.h"

#include "platform/desktop_scale.h"

#include <cstdlib>

namespace platform::x11 {
namespace {

class X11Alone final : public Door {
public:
    bool unaccelerated_framebuffer_is_fastest() const override { return true; }
    double desktop_scale() override { return content_scale(nullptr, std::getenv("GDK_SCALE")); }
    bool draws_in_host_windows() const override { return true; }
    const char* host_video_driver() const override { return "x11"; }
    const char* screensaver_window_variable() const override { return "XSCREENSAVER_WINDOW"; }
    std::optional<std::string> host_window_problem(unsigned long) override {
        return "drawing in another program's window needs the program built with X11";
    }
};

}  // namespace

Door& door() {
    static X11Alone x11;
    return x11;
}

}  // namespace platform::x11
