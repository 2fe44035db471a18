// The scale the desktop asks programs to draw at, as the program applies it: 2 on a screen set to
// 200 %.
#pragma once

namespace platform {

// A door's answer clamped to 1..4, past which the scene would not fit a screen; one that is no
// number is 1.
double applied_scale(double answer);

}  // namespace platform
