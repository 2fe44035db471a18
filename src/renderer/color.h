// An RGB colour without alpha, as the units name their constants.
#pragma once

#include <cstdint>

namespace renderer {

struct Color {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;

    friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace renderer
