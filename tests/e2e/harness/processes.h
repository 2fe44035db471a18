// The harness's children and its waits: every one with a deadline, stretched for slow runs.
#pragma once

#include <sys/types.h>

#include <time.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

// Starts a child that ends with the test program, however that one ends (see
// children_in_a_cgroup_of_their_own), in a process group of its own: its input and output on
// /dev/null, its errors into `error_fd` (or /dev/null), in `folder` if one is given. Everything is
// prepared before the fork, so that the child calls only functions that are safe in the child of
// a program with threads.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int error_fd = -1,
            const char* folder = nullptr, int output_fd = -1);

// Whether the children, and whatever they start, live in a cgroup of the test's own, which is
// killed when the test's process ends, however it ends. Where the test may not make one (an
// ordinary user's, a system without the unified hierarchy), the parent-death signal alone ends
// them, and a daemon that leaves its parent (a session bus) outlives a killed test.
bool children_in_a_cgroup_of_their_own();

// The command run as nobody where the test runs as root, as itself otherwise: for what refuses to
// run as root (sway, xscreensaver's hacks). The parent-death signal is set again after the change
// of user, which clears it.
std::vector<std::string> as_unprivileged_user(std::vector<std::string> command);

// Ends a child and its group: SIGTERM, then SIGKILL after 3 s.
void stop_child(pid_t pid);

// The exit status of a child, or -signal; -1, with the child and its group killed, if it never
// ends within the (scaled) limit.
int wait_status(pid_t pid, std::chrono::milliseconds limit);

// The test's own environment ("NAME=value"), without the display it may name, or with the given
// X display in its place.
std::vector<std::string> inherited_environment();
std::vector<std::string> environment_without_display();
std::vector<std::string> program_environment(const std::string& display);

// The sanitizers' options of the test's own environment ("NAME=value"), but for leak checking:
// for a program whose libraries keep what they allocated and are unloaded before the leak check,
// which then reports it from unknown modules that no suppression can name. The program's own
// leaks are checked in every other case.
std::vector<std::string> sanitizer_options_without_leak_checks();

// A folder of the test's own under /tmp, for what made it to remove.
std::filesystem::path own_folder(const char* kind);

// The processor time a process has taken so far (user and system, all its threads), to the
// nanosecond from its processor-time clock: /proc counts it in ticks of 10 ms, which over a few
// seconds of a process that takes a few per cent of a core is off by a third.
std::chrono::nanoseconds processor_time(pid_t pid);

}  // namespace e2e
