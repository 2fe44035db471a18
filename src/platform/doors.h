// The list of doors, one a desktop system built here: the one place that knows which system
// answers for which of SDL's video drivers.
#pragma once

#include "platform/door.h"

#include <string>

namespace platform {

// Before SDL starts: every door's handler of a broken connection (see Door).
void end_on_broken_connections();

// What the user may set where SDL found no display: "set A or B", the variables that name the
// displays of the doors built; empty where none does.
Message missing_display_hint();

// The door of SDL's video driver `driver`, SDL alone's where no system built here serves it.
Door& door_of_driver(const char* driver);

// Before SDL starts: the door that draws in a host's window on the system built for, SDL alone's
// where none does.
Door& host_window_door();

}  // namespace platform
