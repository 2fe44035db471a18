// The list of doors: one row a desktop system built here, the name of SDL's video driver it serves
// and its door, listed where the build defines that door. A driver that no row names is SDL alone's.
#include "platform/doors.h"

#ifdef ANIMACOES_DOOR_X11
#include "platform/x11/door.h"
#endif
#ifdef ANIMACOES_DOOR_WAYLAND
#include "platform/wayland/door.h"
#endif
#ifdef ANIMACOES_DOOR_WINDOWS
#include "platform/windows/door.h"
#endif
#ifdef ANIMACOES_DOOR_WEB
#include "platform/web/door.h"
#endif

#include <string_view>

namespace platform {
namespace {

struct DoorLine {
    std::string_view driver;
    Door& (*door)();
};

class SdlAlone final : public Door {};

Door& sdl_alone() {
    static SdlAlone door;
    return door;
}

constexpr DoorLine DOORS[] = {
#ifdef ANIMACOES_DOOR_X11
    {"x11", x11::door},
#endif
#ifdef ANIMACOES_DOOR_WAYLAND
    {"wayland", wayland::door},
#endif
#ifdef ANIMACOES_DOOR_WINDOWS
    {"windows", windows::door},
#endif
#ifdef ANIMACOES_DOOR_WEB
    {"emscripten", web::door},
#endif
    // Last, for every driver that no row above names.
    {{}, sdl_alone},
};

}  // namespace

void end_on_broken_connections() {
    for (const DoorLine& line : DOORS) {
        line.door().end_on_broken_connection();
    }
}

Message missing_display_hint() {
    Message hint;
    for (const DoorLine& line : DOORS) {
        if (const char* variable = line.door().display_variable()) {
            hint.english += (hint.english.empty() ? "set " : " or ") + std::string(variable);
            hint.portuguese += (hint.portuguese.empty() ? "defina " : " ou ") + std::string(variable);
        }
    }
    return hint;
}

Door& door_of_driver(const char* driver) {
    const std::string_view name = driver ? driver : "";
    for (const DoorLine& line : DOORS) {
        if (line.driver == name || line.driver.empty()) {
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
