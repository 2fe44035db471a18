// What the real-window suites expect alike: the scene's place in a window, the menu, the bodies, the
// fireworks, the ordinary ending.
#pragma once

#include "expect_bodies.h"
#include "expect_ending.h"
#include "expect_fireworks.h"
#include "expect_menu.h"
#include "expect_scene.h"
