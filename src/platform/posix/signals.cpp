// The signals that end the program from outside, on Linux: a handler of the program's own for the
// stop signals, and SIGPIPE ignored.
#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace platform {
namespace {

volatile std::sig_atomic_t stop_came = 0;
// Whether the event pass hears the stop signals; until it does, one ends the process at once.
volatile std::sig_atomic_t pass_listens = 0;

void on_stop_signal(int) {
    if (!pass_listens) {
        _exit(EXIT_SUCCESS);
    }
    stop_came = 1;
}

}  // namespace

// SDL (2.26 to 2.32) puts a handler of its own on SIGINT and SIGTERM at SDL_Init only where none
// is set, and takes back only its own at SDL_Quit: this one stays for the whole process.
void take_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&action.sa_mask, number);
    }
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(number, &action, nullptr);
    }
    // The program starts no other program, which would inherit the disposition.
    std::signal(SIGPIPE, SIG_IGN);
}

bool stop_signal_came() {
    pass_listens = 1;
    return stop_came != 0;
}

}  // namespace platform
