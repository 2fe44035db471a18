// A cgroup of the test's own for its children, killed when the test's process ends.
#include "child_cgroup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {
namespace {

// Where the unified cgroup hierarchy is mounted, and this process's place in it; empty where none.
std::filesystem::path own_cgroup() {
    std::ifstream mounts("/proc/self/mounts");
    std::string device;
    std::string mount_point;
    std::string type;
    std::string rest;
    std::filesystem::path root;
    while (mounts >> device >> mount_point >> type && std::getline(mounts, rest)) {
        if (type == "cgroup2") {
            root = mount_point;
            break;
        }
    }
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; !root.empty() && std::getline(groups, line);) {
        if (line.starts_with("0::/")) {
            return root / line.substr(4);
        }
    }
    return {};
}

// The guardian's whole life, in a child of a program with threads: only calls safe there. It
// waits for the test to end, which closes the pipe's last writing end, then kills everything in the
// test's cgroup and removes it.
[[noreturn]] void guard(int test_ended, const char* kill_file, const char* folder) {
    // Whatever else the test had open is the test's: a pipe's writing end held here would keep its
    // reader from ever seeing its end.
    close_range(0, static_cast<unsigned>(test_ended) - 1, 0);
    close_range(static_cast<unsigned>(test_ended) + 1, ~0U, 0);
    setpgid(0, 0);
    // A ^C or a hang-up ends the test, and the guardian must outlive it.
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    char byte = 0;
    while (read(test_ended, &byte, 1) != 0) {
    }
    const int kill_all = open(kill_file, O_WRONLY);
    if (kill_all >= 0) {
        [[maybe_unused]] const ssize_t written = write(kill_all, "1", 1);
        close(kill_all);
    }
    // A killed process leaves its cgroup a moment later; an empty one can be removed.
    for (int attempt = 0; attempt < 1000 && rmdir(folder) != 0; ++attempt) {
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    _exit(0);
}

}  // namespace

int children_cgroup() {
    static const int procs = [] {
        const std::filesystem::path parent = own_cgroup();
        if (parent.empty()) {
            return -1;
        }
        const std::filesystem::path folder = parent / ("animacoes-e2e-" + std::to_string(getpid()));
        std::error_code error;
        if (!std::filesystem::create_directory(folder, error)) {
            return -1;
        }
        const int opened = open((folder / "cgroup.procs").c_str(), O_WRONLY | O_CLOEXEC);
        std::array<int, 2> ends{};
        if (opened < 0 || pipe2(ends.data(), O_CLOEXEC) != 0) {
            std::filesystem::remove(folder, error);
            return -1;
        }
        const std::string kill_file = folder / "cgroup.kill";
        const std::string folder_name = folder;
        const pid_t guardian = fork();
        if (guardian == 0) {
            guard(ends[0], kill_file.c_str(), folder_name.c_str());
        }
        close(ends[0]);
        if (guardian < 0) {
            close(opened);
            std::filesystem::remove(folder, error);
            return -1;
        }
        // The writing end stays open, unseen by the children, until the test's process ends.
        return opened;
    }();
    return procs;
}

bool children_in_a_cgroup_of_their_own() { return children_cgroup() >= 0; }

}  // namespace e2e
