// Built without Wayland: Wayland's door with SDL alone's answers. The window is shown through
// SDL's own surface, and a dying compositor's quit request ends the program as a close does.
#include "platform/wayland/door.h"

namespace platform::wayland {
namespace {

class WaylandAlone final : public Door {};

}  // namespace

Door& door() {
    static WaylandAlone wayland;
    return wayland;
}

}  // namespace platform::wayland
