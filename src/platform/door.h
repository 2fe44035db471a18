// What a desktop system answers beyond SDL, one door a system: each answer here is SDL alone's,
// and a system's door (in its folder) gives those it knows better. doors.cpp lists the doors.
#pragma once

#include "platform/message.h"
#include "platform/presenter.h"
#include "platform/system_start.h"
#include "platform/window_fit.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

// What a door knows of one window: the system's own handles of it, asked of SDL once, and the
// answers they give. Made by the door when the window is made (Door::take_window), freed with the
// window; each answer here is SDL alone's.
class DoorWindow {
public:
    DoorWindow() = default;
    DoorWindow(const DoorWindow&) = delete;
    DoorWindow& operator=(const DoorWindow&) = delete;
    virtual ~DoorWindow() = default;

    // After a frame that showed nothing: waits until anything may change what the window shows or
    // what the program reads (an input, a resize, the window shown or hidden), where the system
    // can tell, and returns true; false at once where the wait for the display's refresh serves.
    virtual bool wait_while_still() { return false; }

    // The system's own present of the window; null where SDL's window surface serves.
    virtual std::unique_ptr<Presenter> make_presenter() { return nullptr; }

    // Whether the window is all that shows the program, a screen of any shape (a browser's page):
    // the scene meets it as it meets a host's window or a full screen.
    virtual bool window_is_a_screen() const { return false; }

    // The scale the desktop asks programs to draw at on the window's display: 2 at 200 %. The
    // platform clamps it (desktop_scale.h).
    virtual double desktop_scale() { return 1; }

    // The frame that the system itself puts around the window, known before it shows; none
    // where a window manager decorates it once shown, or nobody does.
    virtual std::optional<DecorationExtents> own_frame() { return std::nullopt; }

    // Whether a window manager runs that decorates the window once it is shown.
    virtual bool window_manager_running() { return false; }

    // The decoration the window manager put around the shown window, once it has; none before.
    virtual std::optional<DecorationExtents> decoration() { return std::nullopt; }

    // Whether the window's connection to the display failed for good (the compositor died).
    virtual bool connection_broken() { return false; }

    // Once the window is the host's: what the program must hear of it, its resizes, exposures and
    // end.
    virtual void watch_host_window() {}

    // Whether an event pass, or the window's own state, tells that its owner destroyed it.
    virtual bool host_window_gone(std::span<const SDL_Event>) { return false; }
};

class Door {
public:
    Door() = default;
    Door(const Door&) = delete;
    Door& operator=(const Door&) = delete;

    // Before SDL starts, for every door built: from now on a broken connection to the system's
    // display says so and ends the process at once with status 1. SDL alone tells a lost display
    // in its own way, or not at all.
    virtual void end_on_broken_connection() {}

    // Whether SDL's framebuffer without acceleration is this system's fastest present, to be asked
    // for before the first window is made. Where it gives the window no surface (a screen whose
    // pixels it does not know), SDL's default present serves, before the window shows.
    virtual bool unaccelerated_framebuffer_is_fastest() const { return false; }

    // SDL's flags for a window shown through this door's present.
    virtual Uint32 window_flags() const { return 0; }

    // What the system knows of the window as it is now, asked of SDL once: when the window is
    // made, and again once it has its surface, for SDL's default present may make the native
    // window anew.
    virtual std::unique_ptr<DoorWindow> take_window(SDL_Window*) { return std::make_unique<DoorWindow>(); }

    // The environment variable that names this system's display, for the line that tells the user
    // there is none; null where no variable does.
    virtual const char* display_variable() const { return nullptr; }

    // Whether this system's windows may be another program's, a screensaver host's.
    virtual bool draws_in_host_windows() const { return false; }

    // Before SDL starts: the video driver that takes a host's window, where SDL would choose
    // another; null where SDL's choice serves.
    virtual const char* host_video_driver() const { return nullptr; }

    // What the system's own way of starting the program asks, where the arguments are the
    // system's (a screensaver's); none where they are the program's own options.
    virtual std::optional<SystemStart> own_start(int /*argc*/, const char* const* /*argv*/) const {
        return std::nullopt;
    }

    // What --help says where the system starts the program its own way too; null where the
    // program's own usage serves.
    virtual const Message* own_usage() const { return nullptr; }

    // The environment variable in which the system's screensaver names the window it made for its
    // hack; null where none does.
    virtual const char* screensaver_window_variable() const { return nullptr; }

    // The window meant where a host names none (0 where there is none to mean).
    virtual unsigned long default_host_window() { return 0; }

    // Why the program cannot draw in the host's window `id`, if it cannot.
    virtual std::optional<Message> host_window_problem(unsigned long) {
        return Message{"drawing in another program's window is not possible on this system",
                       "Não é possível desenhar na janela de outro programa neste sistema"};
    }

protected:
    ~Door() = default;
};

}  // namespace platform
