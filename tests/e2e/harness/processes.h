// The harness's children: started safely, ended with their groups, waited for with a deadline.
// With them the waits, environments and folders that every user of a child needs.
#pragma once

#include "child_environment.h"
#include "own_folder.h"
#include "waits.h"

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// Starts a child that ends with the test program, however that one ends (see
// children_in_a_cgroup_of_their_own in child_cgroup.h), in a process group of its own: its input and output on
// /dev/null, its errors into `error_fd` (or /dev/null), in `folder` if one is given. Everything is
// prepared before the fork, so that the child calls only functions that are safe in the child of
// a program with threads.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int error_fd = -1,
            const char* folder = nullptr, int output_fd = -1);

// The command run as nobody where the test runs as root, as itself otherwise: for what refuses to
// run as root (sway, xscreensaver's hacks). The parent-death signal is set again after the change
// of user, which clears it.
std::vector<std::string> as_unprivileged_user(std::vector<std::string> command);

// Ends a child and its group: SIGTERM, then SIGKILL after 3 s.
void stop_child(pid_t pid);

// The exit status of a child, or -signal; -1, with the child and its group killed, if it never
// ends within the (scaled) limit.
int wait_status(pid_t pid, std::chrono::milliseconds limit);

// The processor time a process has taken so far (user and system, all its threads), to the
// nanosecond from its processor-time clock: /proc counts it in ticks of 10 ms, which over a few
// seconds of a process that takes a few per cent of a core is off by a third.
std::chrono::nanoseconds processor_time(pid_t pid);

}  // namespace e2e
