// A rectangle of a screen in pixels: a window's, a monitor's, a work area's.
#pragma once

#include <ostream>

namespace e2e {

struct Rect {
    int x, y, width, height;
    bool contains(const Rect& inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
               inner.y + inner.height <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// As a failure tells it: "1920 x 1080 at (0, 0)".
inline std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << rect.width << " x " << rect.height << " at (" << rect.x << ", " << rect.y << ")";
}

}  // namespace e2e
