// Pseudo-random values from one generator, seeded differently on every run.
#pragma once

#include <span>

namespace platform {

// Uniform over low..high, both included.
int random_int(int low, int high);

// Uniform over [low, high).
double random_real(double low, double high);

// Uniform pick from a non-empty list.
template <typename T, std::size_t N>
const T& random_pick(std::span<const T, N> choices) {
    return choices[static_cast<std::size_t>(random_int(0, static_cast<int>(choices.size()) - 1))];
}

}  // namespace platform
