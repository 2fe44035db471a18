// A window's id as one program names a window to another.
#include "platform/window_id.h"

#include <charconv>

namespace platform {

std::optional<unsigned long> window_id(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    constexpr unsigned long LARGEST = 0xffff'ffff;
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || id == 0 || id > LARGEST) {
        return std::nullopt;
    }
    return id;
}

}  // namespace platform
