// The browser's door: what a web page gives beyond SDL, for SDL's Emscripten driver.
#pragma once

#include "platform/door.h"

namespace platform::web {

Door& door();

}  // namespace platform::web
