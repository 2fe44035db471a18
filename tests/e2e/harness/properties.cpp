// Windows' properties and event masks as another client sees them: all of them at once, and every
// change made to the properties while a watch lasts.
#include "properties.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <stdexcept>

namespace e2e {
namespace {

// Reads window properties through Xlib in two ways. For a snapshot, window_properties lists the
// names over the server object's connection and has window_property fetch each value. For a
// running record, PropertyWatch opens a second connection of its own and turns the events that
// arrive there into lines of text. Both name their atoms with atom_name, which copies Xlib's
// string before freeing it and gives "?" when there is none.
std::string atom_name(Display* display, Atom atom) {
    char* name = XGetAtomName(display, atom);
    std::string text = name ? name : "?";
    if (name) {
        XFree(name);
    }
    return text;
}

}  // namespace

long all_event_masks(XServer& server, unsigned long window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(server.connection(), window, &attributes);
    return attributes.all_event_masks;
}

std::optional<WindowProperty> window_property(XServer& server, unsigned long window, unsigned long atom) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so 1 << 20 of them makes the 4 MiB limit; a longer
    // value is cut there.
    if (XGetWindowProperty(server.connection(), window, atom, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                           &items, &left, &data) != Success) {
        return std::nullopt;
    }
    // Xlib hands 32-bit items over as longs.
    const std::size_t size = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    // For a property the window lacks, type, format and items all come back 0, so the bytes stay
    // empty.
    WindowProperty property{type, format, {}};
    if (data) {
        property.bytes.assign(reinterpret_cast<const char*>(data), items * size);
        XFree(data);
    }
    return property;
}

std::map<std::string, std::string> window_properties(XServer& server, unsigned long window) {
    Display* display = server.connection();
    std::map<std::string, std::string> found;
    int count = 0;
    Atom* names = XListProperties(display, window, &count);
    for (int i = 0; i < count; ++i) {
        std::string value;
        // A refused read still leaves the name in the map, with an empty value.
        if (const std::optional<WindowProperty> property = window_property(server, window, names[i])) {
            value = atom_name(display, property->type) + "/" + std::to_string(property->format) + ":";
            for (const char byte : property->bytes) {
                char hex[4];
                // Without the cast a byte such as 0xff could be sign-extended and print as
                // ffffffff, which the four-character buffer would cut.
                std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
                value += hex;
            }
        }
        found[atom_name(display, names[i])] = value;
    }
    if (names) {
        XFree(names);
    }
    return found;
}

PropertyWatch::PropertyWatch(XServer& server, std::vector<unsigned long> windows)
    : display_(XOpenDisplay(server.display_name().c_str())) {
    if (!display_) {
        throw std::runtime_error("cannot open " + server.display_name());
    }
    for (const unsigned long window : windows) {
        // X keeps an event mask for each client, so this selection leaves those of the window's
        // other clients as they were.
        XSelectInput(display_, window, PropertyChangeMask);
    }
    // The round trip makes the server act on the selections before the constructor returns;
    // otherwise a change made right afterwards over another connection could be missed.
    XSync(display_, False);
}

PropertyWatch::~PropertyWatch() { XCloseDisplay(display_); }

std::vector<std::string> PropertyWatch::changes() {
    // Events the server has already sent are in the queue after this round trip, so the loop can
    // drain them without blocking.
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == PropertyNotify) {
            char window[32];
            std::snprintf(window, sizeof window, "0x%lx: ", event.xproperty.window);
            changes_.push_back(window + atom_name(display_, event.xproperty.atom) +
                               (event.xproperty.state == PropertyDelete ? " deleted" : " written"));
        }
    }
    // The list is not emptied: each call returns everything since the watch began.
    return changes_;
}

}  // namespace e2e
