// Windows' door: what Windows tells beyond SDL, for SDL's windows driver.
#pragma once

#include "platform/door.h"

namespace platform::windows {

Door& door();

}  // namespace platform::windows
