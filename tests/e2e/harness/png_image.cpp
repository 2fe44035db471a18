// A PNG's pixels, as a browser's screenshot gives them.
#include "png_image.h"

#include <png.h>

#include <array>

namespace e2e {

Image image_of_png(const std::string& png) {
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    Image image;
    if (!png_image_begin_read_from_memory(&read, png.data(), png.size())) {
        return image;
    }
    read.format = PNG_FORMAT_RGB;
    std::vector<Rgb> pixels(static_cast<std::size_t>(read.width) * read.height);
    static_assert(sizeof(Rgb) == 3);
    if (!png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&read);
        return image;
    }
    image.width = static_cast<int>(read.width);
    image.height = static_cast<int>(read.height);
    image.pixels = std::move(pixels);
    return image;
}

}  // namespace e2e

namespace e2e {

Image image_of_base64_png(const std::string& base64) {
    std::array<int, 256> values{};
    values.fill(-1);
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[static_cast<unsigned char>(digits[i])] = static_cast<int>(i);
    }
    std::string bytes;
    bytes.reserve(base64.size() / 4 * 3);
    unsigned group = 0;
    int bits = 0;
    for (const char digit : base64) {
        const int value = values[static_cast<unsigned char>(digit)];
        if (value < 0) {
            continue;
        }
        group = (group << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xff);
        }
    }
    return image_of_png(bytes);
}

}  // namespace e2e
