// Ending the process, and the failures reported on the way.
#include "platform/process.h"

#include "platform/state.h"
#include "platform/system.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Closed from the last opened to the first, so nothing is left for exit().
[[noreturn]] void end_process(int status) {
    std::vector<std::function<void()>>& registered = state().process.closers;
    while (!registered.empty()) {
        const std::function<void()> close = std::move(registered.back());
        registered.pop_back();
        close();
    }
    std::exit(status);
}

}  // namespace

void close_at_shut_down(std::function<void()> close) { state().process.closers.push_back(std::move(close)); }

void shut_down_and_exit() { end_process(EXIT_SUCCESS); }

void fail(const char* function) { fail_with((std::string(function) + " failed: " + SDL_GetError()).c_str()); }

void fail_with(const char* message) {
    system::tell(("animacoes: " + std::string(message)).c_str());
    end_process(EXIT_FAILURE);
}

void end_at_once(const char* message) {
    system::tell(("animacoes: " + std::string(message)).c_str());
    std::_Exit(EXIT_FAILURE);
}

void end_at_once_as_asked() { std::_Exit(EXIT_SUCCESS); }

}  // namespace platform
