// The real-window tests' harness: the real program in private X servers and Wayland sessions,
// worked as a keyboard and a window manager do, and seen as a user sees it.
#pragma once

#include "child_cgroup.h"
#include "host_window.h"
#include "package.h"
#include "pictures.h"
#include "processes.h"
#include "program.h"
#include "properties.h"
#include "sway_session.h"
#include "x_server.h"
#include "xscreensaver_session.h"
