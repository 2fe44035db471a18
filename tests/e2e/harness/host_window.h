// A window made by the test as a screensaver host makes its own: override-redirect, mapped first,
// its button presses selected by its owner; for the program to draw in.
#pragma once

#include "pictures.h"
#include "x_server.h"

#include <string>

namespace e2e {

class HostWindow {
public:
    // At (0, 0) of the server's root window, without a background: what it shows is what was drawn
    // in it, so that a part nobody draws again after an exposure keeps what covered it. Its owner
    // asks for its button and key presses and its structure's changes, unless given other events.
    HostWindow(XServer& server, int width, int height);
    HostWindow(XServer& server, int width, int height, long own_event_mask);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    unsigned long id() const { return window_; }
    // As the program is given it: 0x and hexadecimal digits.
    std::string id_text() const;

    void resize(int width, int height);
    // cover_for_a_moment over `area` of it.
    void cover(const Rect& area);
    void destroy();
    Image capture() const;

    // What the program could have changed on it, as its owner sees it.
    struct State {
        int x, y, width, height;
        bool viewable;
        bool override_redirect;
        long all_event_masks;
        bool named;  // WM_NAME or _NET_WM_NAME set
        friend bool operator==(const State&, const State&) = default;
    };
    State state() const;
    // The events its owner asked for.
    long own_event_mask() const { return own_event_mask_; }

private:
    XServer* server_;
    unsigned long window_ = 0;
    long own_event_mask_;
};

}  // namespace e2e
