// animacoes: a menu of two animations, celestial bodies drifting and fireworks rising.
#include "celestial_bodies_animation.h"
#include "command_line.h"
#include "fireworks_animation.h"
#include "menu.h"
#include "platform/doors.h"
#include "platform/frame_rate.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "platform/window.h"

#include <cstdlib>
#include <string>

namespace {

// The window a screensaver made for its hack, as the system's screensaver names it in the
// environment; without it the hack draws in the system's default window (0).
unsigned long screensaver_window() {
    const char* variable = platform::host_window_door().screensaver_window_variable();
    const char* named = variable ? std::getenv(variable) : nullptr;
    if (!named) {
        return 0;
    }
    const std::optional<unsigned long> id = command_line::window_id(named);
    if (!id) {
        platform::fail_with({std::string(variable) + " names no window: " + platform::quoted(named),
                             std::string(variable) + " não nomeia nenhuma janela: " + platform::quoted(named)});
    }
    return *id;
}

}  // namespace

int main(int argc, char** argv) {
    platform::take_signals();
    platform::system::start_process();
    const command_line::Request request = command_line::answer(argc, argv);
    if (request.frame_rate) {
        platform::show_frame_rate();
    }
    if (request.host == command_line::Host::window) {
        platform::draw_in_host_window(request.window_id);
    } else if (request.host == command_line::Host::root) {
        platform::draw_in_host_window(screensaver_window());
    } else if (request.host == command_line::Host::screen) {
        platform::show_over_the_screen();
    }
    // A host's window, or the screen as a screensaver's, shows an animation, never the menu: nobody
    // types in it.
    const bool as_screensaver = request.host != command_line::Host::none;
    if (request.animation == command_line::Animation::fireworks) {
        fireworks_animation::main();
    }
    if (request.animation == command_line::Animation::celestial_bodies || as_screensaver) {
        celestial_bodies_animation::main();
    }
    menu::start_up();
    menu::main();
}
