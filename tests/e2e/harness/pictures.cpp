// What the harness sees of the program: pictures of a window or an output, and what is in them.
#include "pictures.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <sstream>

namespace e2e {
namespace {

// One channel of a pixel, as 8 bits, whatever its mask (8 bits on a 24-bit screen, 10 on a 30-bit one).
std::uint8_t channel(std::uint32_t pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = __builtin_ctzl(mask);
    const int bits = __builtin_popcountl(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

}  // namespace

Image capture_window(Display* display, unsigned long window) {
    XWindowAttributes attributes{};
    Image image;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return image;
    }
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shot) {
        return image;
    }
    image.width = shot->width;
    image.height = shot->height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(shot->data + static_cast<std::ptrdiff_t>(y) * shot->bytes_per_line);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel =
                shot->bits_per_pixel == 32 ? row[x] : static_cast<std::uint32_t>(XGetPixel(shot, x, y));
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = {
                channel(pixel, shot->red_mask), channel(pixel, shot->green_mask), channel(pixel, shot->blue_mask)};
        }
    }
    XDestroyImage(shot);
    return image;
}

Image image_of_ppm(const std::string& ppm) {
    std::istringstream in(ppm);
    std::string magic;
    int width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    in.get();
    Image image;
    if (magic != "P6" || most != 255 || width <= 0 || height <= 0) {
        return image;
    }
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    if (ppm.size() < start + static_cast<std::size_t>(width) * height * 3) {
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const char* at = ppm.data() + start + 3 * i;
        image.pixels[i] = {static_cast<std::uint8_t>(at[0]), static_cast<std::uint8_t>(at[1]),
                           static_cast<std::uint8_t>(at[2])};
    }
    return image;
}

std::vector<Blob> find_blobs(const Image& image) {
    std::vector<Blob> blobs;
    std::vector<bool> seen(image.pixels.size(), false);
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t index = static_cast<std::size_t>(y) * image.width + x;
            if (seen[index] || image.pixels[index].is_black()) {
                continue;
            }
            Blob blob{x, y, x, y, true, image.pixels[index]};
            seen[index] = true;
            stack.assign(1, {x, y});
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                blob.one_colour = blob.one_colour && image.at(px, py) == blob.colour;
                blob.left = std::min(blob.left, px);
                blob.right = std::max(blob.right, px);
                blob.top = std::min(blob.top, py);
                blob.bottom = std::max(blob.bottom, py);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) {
                            continue;
                        }
                        const std::size_t next = static_cast<std::size_t>(ny) * image.width + nx;
                        if (!seen[next] && !image.pixels[next].is_black()) {
                            seen[next] = true;
                            stack.emplace_back(nx, ny);
                        }
                    }
                }
            }
            blobs.push_back(blob);
        }
    }
    return blobs;
}

std::vector<Band> find_bands(const Image& image) {
    return bands::find_bands(image.width, image.height, [&](int x, int y) { return !image.at(x, y).is_black(); });
}

}  // namespace e2e
