// The list of doors: one line a desktop system, the name of SDL's video driver it serves and its
// door. A system that SDL serves and no line names answers as SDL alone.
#include "platform/doors.h"

#include "platform/wayland/door.h"
#include "platform/web/door.h"
#include "platform/windows/door.h"
#include "platform/x11/door.h"

#include <string_view>

namespace platform {
namespace {

struct DoorLine {
    std::string_view driver;
    Door& (*door)();
};

constexpr DoorLine DOORS[] = {
#if defined(_WIN32)
    {"windows", windows::door},
#elif defined(__EMSCRIPTEN__)
    {"emscripten", web::door},
#else
    {"x11", x11::door},
    {"wayland", wayland::door},
#endif
};

class SdlAlone final : public Door {};

Door& sdl_alone() {
    static SdlAlone door;
    return door;
}

}  // namespace

void end_on_broken_connections() {
    for (const DoorLine& line : DOORS) {
        line.door().end_on_broken_connection();
    }
}

Door& door_of_driver(const char* driver) {
    const std::string_view name = driver ? driver : "";
    for (const DoorLine& line : DOORS) {
        if (line.driver == name) {
            return line.door();
        }
    }
    return sdl_alone();
}

Door& host_window_door() {
    for (const DoorLine& line : DOORS) {
        if (line.door().draws_in_host_windows()) {
            return line.door();
        }
    }
    return sdl_alone();
}

}  // namespace platform
