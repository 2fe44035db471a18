// The browser's door: its present.
#include "platform/web/door.h"

#include "platform/web/web.h"

namespace platform::web {

Door& door() {
    static WebDoor web;
    return web;
}

std::unique_ptr<Presenter> WebDoor::make_presenter() { return canvas_present(); }

}  // namespace platform::web
