// X11's door: what an X server tells beyond SDL, for SDL's X11 driver.
#pragma once

#include "platform/door.h"

namespace platform::x11 {

Door& door();

}  // namespace platform::x11
