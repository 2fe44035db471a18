// Ending the process, and the failures reported on the way.
#include "platform/process.h"

#include "platform/font.h"
#include "platform/window.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

// The font and the window go before SDL_ttf and SDL, so nothing is left for exit().
[[noreturn]] void end_process(int status) {
    close_font();
    close_window();
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
    SDL_Quit();
    std::exit(status);
}

}  // namespace

void shut_down_and_exit() { end_process(EXIT_SUCCESS); }

void report_failure(const char* function) {
    static std::vector<std::string> reported;
    if (std::ranges::find(reported, function) == reported.end()) {
        std::fprintf(stderr, "animacoes: %s failed: %s\n", function, SDL_GetError());
        reported.emplace_back(function);
    }
}

void fail(const char* function) { fail_with((std::string(function) + " failed: " + SDL_GetError()).c_str()); }

void fail_with(const char* message) {
    std::fprintf(stderr, "animacoes: %s\n", message);
    end_process(EXIT_FAILURE);
}

void end_at_once(const char* message) {
    std::fprintf(stderr, "animacoes: %s\n", message);
    _exit(EXIT_FAILURE);
}

}  // namespace platform
