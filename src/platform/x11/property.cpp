// Reading a window's property from an X server, for what SDL does not read itself.
#include "platform/x11/property.h"

namespace platform::x11 {
namespace {

// Up to `length` 32-bit units of the property, handed over in Xlib's own form: 8-bit items as
// bytes, 32-bit items as longs. Empty when it is missing or not of `type` and `format`.
template <typename Item>
std::vector<Item> items_of(Display* display, Window window, Atom property, Atom type, int format, long length) {
    Atom actual = None;
    int actual_format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<Item> values;
    if (property != None && XGetWindowProperty(display, window, property, 0, length, False, type, &actual,
                                               &actual_format, &items, &left, &data) == Success) {
        if (data && actual == type && actual_format == format) {
            const auto* first = reinterpret_cast<const Item*>(data);
            values.assign(first, first + items);
        }
        if (data) {
            XFree(data);
        }
    }
    return values;
}

}  // namespace

std::vector<long> x11_all_cardinals(Display* display, Window window, const char* name, Atom type, long longest) {
    return items_of<long>(display, window, XInternAtom(display, name, True), type, 32, longest);
}

std::vector<long> x11_cardinals(Display* display, Window window, const char* name, Atom type, long count) {
    std::vector<long> values = x11_all_cardinals(display, window, name, type, count);
    if (values.size() < static_cast<std::size_t>(count)) {
        values.clear();
    }
    return values;
}

std::string x11_text(Display* display, Window window, Atom property, Atom type, long longest) {
    const std::vector<char> bytes = items_of<char>(display, window, property, type, 8, (longest + 3) / 4);
    return {bytes.begin(), bytes.end()};
}

}  // namespace platform::x11
