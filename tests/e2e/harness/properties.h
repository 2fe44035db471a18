// Windows' properties and event masks as another client sees them: all of them at once, and every
// change made to the properties while a watch lasts.
#pragma once

#include "x_server.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// One property of a window as another client reads it: its type (0 where the window has no such
// property), its format, and its bytes as Xlib hands them over, 32-bit items as longs.
struct WindowProperty {
    unsigned long type = 0;
    int format = 0;
    std::string bytes;
};

// The property `atom` of the window, up to 4 MiB of it; nullopt where the server refused the read.
std::optional<WindowProperty> window_property(XServer& server, unsigned long window, unsigned long atom);

// The events that all the window's clients together ask for.
long all_event_masks(XServer& server, unsigned long window);

// Each property of the window by its name: its type, format and bytes, written out.
std::map<std::string, std::string> window_properties(XServer& server, unsigned long window);

// From its making on, every property written or deleted on the windows, by any client, as X tells
// a connection of the watch's own (PropertyNotify), which the windows' other clients never see.
class PropertyWatch {
public:
    PropertyWatch(XServer& server, std::vector<unsigned long> windows);
    ~PropertyWatch();
    PropertyWatch(const PropertyWatch&) = delete;
    PropertyWatch& operator=(const PropertyWatch&) = delete;

    // The changes so far, one "window: property" each, in their order.
    std::vector<std::string> changes();

private:
    _XDisplay* display_;
    std::vector<std::string> changes_;
};

}  // namespace e2e
