// The browser's door: its present.
#include "platform/web/door.h"

#include "platform/web/web.h"

namespace platform::web {

Door& door() {
    static WebDoor web;
    return web;
}

std::unique_ptr<DoorWindow> WebDoor::take_window(SDL_Window*) { return std::make_unique<WebWindow>(); }

std::unique_ptr<Presenter> WebWindow::make_presenter() { return canvas_present(); }

}  // namespace platform::web
