// Rows with ink gathered into bands, one for each line of text that touches no other: for the
// unit tests' surfaces and the harness's captures alike.
#pragma once

#include <algorithm>
#include <vector>

namespace bands {

struct Band {
    int left, top, right, bottom;  // inclusive
};

// `has_ink(x, y)` tells whether a pixel of the width × height picture is not the background.
template <typename HasInk>
std::vector<Band> find_bands(int width, int height, HasInk has_ink) {
    std::vector<Band> found;
    bool in_band = false;
    for (int y = 0; y < height; ++y) {
        int left = width, right = -1;
        for (int x = 0; x < width; ++x) {
            if (has_ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        const bool ink = right >= 0;
        if (ink && !in_band) {
            found.push_back({left, y, right, y});
        } else if (ink) {
            Band& band = found.back();
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
            band.bottom = y;
        }
        in_band = ink;
    }
    return found;
}

}  // namespace bands
