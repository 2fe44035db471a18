// The scale the desktop asks programs to draw at, as the program applies it.
#include "platform/desktop_scale.h"

#include <algorithm>

namespace platform {
namespace {

constexpr double LARGEST_SCALE = 4;

}  // namespace

double applied_scale(double answer) { return answer > 1 ? std::min(answer, LARGEST_SCALE) : 1; }

}  // namespace platform
