// A PNG's pixels, as a browser's screenshot gives them.
#pragma once

#include "pictures.h"

#include <string>

namespace e2e {

// The picture a PNG file's bytes hold, as 8-bit RGB; empty when they hold none.
Image image_of_png(const std::string& png);

}  // namespace e2e
