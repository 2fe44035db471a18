// The cost of the program's own X11 puts, by which a frame's boxes are shown or the whole frame.
#pragma once

#include "renderer/box_groups.h"

namespace platform::x11 {

// Each box copied row after row into memory of our own and put from there, which the server copies
// with no scratch image or region and no round trip a frame; the whole frame is SDL's one put.
// Joined, the bodies' frames took longer, so boxes go alone (docs/performance.md, the present's
// model).
inline constexpr renderer::PresentCost SHARED_BOXES_COST{200, 8, 0.3, 0.14, false};

}  // namespace platform::x11
