// Windows' properties and event masks as another client sees them: all of them at once, and every
// change made to the properties while a watch lasts.
#pragma once

#include "x_server.h"

#include <map>
#include <string>
#include <vector>

namespace e2e {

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
