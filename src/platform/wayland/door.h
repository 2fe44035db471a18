// Wayland's door: what a compositor gives beyond SDL, for SDL's Wayland driver.
#pragma once

#include "platform/door.h"

namespace platform::wayland {

Door& door();

}  // namespace platform::wayland
