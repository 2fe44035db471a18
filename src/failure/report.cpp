// The failure that costs a frame, told once.
#include "failure/report.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace failure {
namespace {

// The functions whose failure was told: the loops would tell it every frame. Never destroyed, so
// that a failure told while the process ends is still told once.
std::vector<std::string>& reported() {
    static auto* const told = new std::vector<std::string>;
    return *told;
}

}  // namespace

void report_failure(const char* function) {
    std::vector<std::string>& told = reported();
    if (std::find(told.begin(), told.end(), function) == told.end()) {
        std::fprintf(stderr, "animacoes: %s failed: %s\n", function, SDL_GetError());
        told.emplace_back(function);
    }
}

}  // namespace failure
