// A PNG's pixels, as a browser's screenshot gives them.
#include "png_image.h"

#include <png.h>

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
