// A PNG's pixels, as a browser's screenshot gives them.
#pragma once

#include "pictures.h"

#include <string>

namespace e2e {

// The picture a PNG file's bytes hold, as 8-bit RGB; empty when they hold none.
Image image_of_png(const std::string& png);

// The same of a PNG's bytes in base64, as the browsers' protocols send a screenshot.
Image image_of_base64_png(const std::string& base64);

}  // namespace e2e
