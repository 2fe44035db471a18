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

// A line of the program's on a console begins with its name; a box bears it as its title.
Message from_the_program(const Message& message) { return {"animacoes: " + message.english, message.portuguese}; }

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

Message connection_lost() { return {"the connection to the display was lost", "A conexão com a tela foi perdida"}; }

void fail(const char* function) {
    const std::string error = SDL_GetError();
    fail_with({std::string(function) + " failed: " + error, std::string(function) + " falhou: " + error});
}

void fail_with(const Message& message) {
    system::tell(from_the_program(message));
    end_process(EXIT_FAILURE);
}

void end_at_once(const Message& message) {
    system::tell(from_the_program(message));
    std::_Exit(EXIT_FAILURE);
}

void end_at_once_as_asked() { std::_Exit(EXIT_SUCCESS); }

}  // namespace platform
