// Pseudo-random values from one generator, seeded differently on every run.
#include "platform/random.h"

#include "platform/state.h"

#include <random>

namespace platform {
namespace {

std::mt19937& generator() { return state().random; }

}  // namespace

int random_int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator()); }

double random_real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(generator()); }

}  // namespace platform
