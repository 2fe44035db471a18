// The browser's door: its present, and a still frame's wait.
#include "platform/web/door.h"

#include "platform/web/web.h"

#include <emscripten.h>

namespace platform::web {
namespace {

// Half a second at the most, should the page change the canvas in a way no event below tells.
constexpr int STILL_WAIT_MS = 500;

// Returns at the page's next key, resize, showing or hiding, full-screen switch or focus, once
// SDL's own handlers (later in the same dispatch) have queued it; or at the limit. The program's
// stack is set aside meanwhile, as in emscripten_sleep, whose timer wakes it the same way (an
// import that can sleep: ASYNCIFY_IMPORTS in cmake/web.cmake).
// clang-format off
EM_JS(void, wait_for_a_change, (int limit_ms), {
    Asyncify.handleSleep((wake) => {
        const types = ['keydown', 'keyup', 'resize', 'visibilitychange', 'fullscreenchange', 'focus', 'blur'];
        const woken = () => {
            for (const type of types) {
                window.removeEventListener(type, woken, true);
            }
            clearTimeout(limit);
            safeSetTimeout(wake, 0);
        };
        const limit = setTimeout(woken, limit_ms);
        for (const type of types) {
            window.addEventListener(type, woken, true);
        }
    });
});
// clang-format on

}  // namespace

Door& door() {
    static WebDoor web;
    return web;
}

std::unique_ptr<DoorWindow> WebDoor::take_window(SDL_Window*) { return std::make_unique<WebWindow>(); }

std::unique_ptr<Presenter> WebWindow::make_presenter() { return canvas_present(); }

// A still menu repeats its frame until an event comes: it wakes for that event, not for every
// refresh of the screen (docs/performance.md, the page's still menu).
bool WebWindow::wait_while_still() {
    wait_for_a_change(STILL_WAIT_MS);
    return true;
}

}  // namespace platform::web
