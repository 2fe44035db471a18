// The menu as the real-window suites expect it: its five lines on their points, at its size.
#pragma once

#include "harness.h"

namespace e2e {

// The window's picture once the menu's lines are on their points, or the last look after 5 s.
Image menu_at_its_size(Program& program);

// The tallest of the menu's five lines, once they are on their points; 0 if they never are.
int tallest_line(Program& program);

// The menu, once shown, at the scene's own size: its caption, and five white lines on black,
// each centred on its row, lines 4 and 5 apart.
void expect_five_white_lines_centred(Program& program);

}  // namespace e2e
