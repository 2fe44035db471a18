// The browser's door: SDL's one window is the page's canvas. door.cpp and present.cpp give its
// answers.
#pragma once

#include "platform/door.h"

namespace platform::web {

class WebDoor final : public Door {
public:
    // SDL_WINDOW_ALLOW_HIGHDPI: SDL sizes the canvas in the device's pixels (devicePixelRatio times
    // its size on the page), which the present's surface takes, so that text is sharp at 200 %.
    Uint32 window_flags() const override { return SDL_WINDOW_ALLOW_HIGHDPI; }
    std::unique_ptr<DoorWindow> take_window(SDL_Window* window) override;
};

// The page's canvas, SDL's one window: its present.
class WebWindow final : public DoorWindow {
public:
    bool wait_while_still() override;
    std::unique_ptr<Presenter> make_presenter() override;
    // The page is the program's screen, of whatever shape the browser gives it: a phone's portrait.
    bool window_is_a_screen() const override { return true; }
};

// The present into the page's canvas: the frame's boxes put from the surface's pixels, where
// they lie in the program's memory, at the canvas's size in the device's pixels.
std::unique_ptr<Presenter> canvas_present();

}  // namespace platform::web
