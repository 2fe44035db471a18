// What the harness sees of the program: pictures of a window or an output, and what is in them.
#pragma once

#include "bands.h"

#include <cstdint>
#include <string>
#include <vector>

// Xlib stays out of the tests: its macros (None, Status, ...) clash with GoogleTest.
struct _XDisplay;

namespace e2e {

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
    bool is_black() const { return r == 0 && g == 0 && b == 0; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

// What an X window shows, whatever the screen's depth; empty when the window is gone.
Image capture_window(_XDisplay* display, unsigned long window);

// A binary PPM ("P6", width, height, 255, then three bytes a pixel), as grim writes it; empty when
// the text is not one.
Image image_of_ppm(const std::string& ppm);

// A connected patch of pixels that are not black (eight neighbours).
struct Blob {
    int left, top, right, bottom;  // inclusive
    bool one_colour;
    Rgb colour;  // of its first pixel
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    double centre_x() const { return (left + right) / 2.0; }
    double centre_y() const { return (top + bottom) / 2.0; }
};
std::vector<Blob> find_blobs(const Image& image);

// Rows with ink gathered into bands, one for each line of text that touches no other.
using bands::Band;
std::vector<Band> find_bands(const Image& image);

}  // namespace e2e
