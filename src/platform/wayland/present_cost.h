// The cost of the native Wayland buffers, by which a frame's boxes are joined.
#pragma once

#include "renderer/box_groups.h"

namespace platform::wayland {

// Each box copied into a free buffer (and into those that missed it) and given as damage, which the
// compositor repaints box by box: joining this far costs the program and the compositor together
// less than the boxes alone, and joining more moves the cost into the copies (docs/performance.md,
// the present's model).
inline constexpr renderer::PresentCost BUFFERS_COST{1000, 65, 4, 0.8, true};

}  // namespace platform::wayland
