// The harness's waits: every one with a deadline, stretched for slow runs.
#pragma once

#include <time.h>
#include <chrono>

namespace e2e {

using namespace std::chrono_literals;

// Every wait of the harness, stretched by ANIMACOES_E2E_SLOWDOWN (a factor) for slow runs
// such as under valgrind.
std::chrono::milliseconds scaled(std::chrono::milliseconds limit);

// Lets the program run on for the (scaled) time before the test looks again.
void let_run(std::chrono::milliseconds time);

// Polls `done` until it holds or the (scaled) limit has passed; says which.
template <typename Predicate>
bool eventually(Predicate done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + scaled(limit);
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        struct timespec pause {
            0, 10'000'000
        };
        nanosleep(&pause, nullptr);
    }
}

}  // namespace e2e
