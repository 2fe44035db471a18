// A window's id as one program names a window to another: xscreensaver's --window-id, Windows'
// handle to a screensaver's preview.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Hexadecimal after 0x, or decimal; nothing else, never 0, and at most 32 bits, as X's ids and the
// handles Windows passes between processes are.
std::optional<unsigned long> window_id(std::string_view text);

}  // namespace platform
