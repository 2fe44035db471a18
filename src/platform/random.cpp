// Pseudo-random values from one generator, seeded differently on every run.
#include "platform/random.h"

#include <random>

namespace platform {
namespace {

// Made at its first use, never destroyed, as the platform's state.
std::mt19937& generator() {
    static auto* const made = new std::mt19937{std::random_device{}()};
    return *made;
}

}  // namespace

int random_int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator()); }

double random_real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(generator()); }

}  // namespace platform
