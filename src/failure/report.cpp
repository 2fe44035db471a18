// The failure that costs a frame, told once.
#include "failure/report.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

// The functions whose failure was told: the loops would tell it every frame.
std::vector<std::string> reported;

}  // namespace

void report_failure(const char* function) {
    if (std::ranges::find(reported, function) == reported.end()) {
        std::fprintf(stderr, "animacoes: %s failed: %s\n", function, SDL_GetError());
        reported.emplace_back(function);
    }
}

}  // namespace platform
