// The harness's children and its waits: every one with a deadline, stretched for slow runs.
#include "processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The program a name stands for, found on the test's own PATH as execvp would: execve, which the
// child calls, takes a path.
std::string program_path(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return name;
}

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

// The cgroup of the test's children, opened for them to enter; -1 where the test may not make one
// (an ordinary user's), and the parent-death signal alone then ends the children.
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

}  // namespace

bool children_in_a_cgroup_of_their_own() { return children_cgroup() >= 0; }

std::vector<std::string> as_unprivileged_user(std::vector<std::string> command) {
    if (geteuid() == 0) {
        command.insert(command.begin(),
                       {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--pdeathsig=KILL"});
    }
    return command;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds limit) {
    static const double factor = [] {
        const char* text = std::getenv("ANIMACOES_E2E_SLOWDOWN");
        const double value = text ? std::atof(text) : 1.0;
        return value >= 1.0 ? value : 1.0;
    }();
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * factor));
}

void let_run(std::chrono::milliseconds time) { std::this_thread::sleep_for(scaled(time)); }

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int error_fd,
            const char* folder, int output_fd) {
    std::vector<std::string> argument_copy = arguments;
    std::vector<std::string> environment_copy = environment;
    const std::string program = program_path(arguments.at(0));
    std::vector<char*> argv = c_strings(argument_copy);
    std::vector<char*> envp = c_strings(environment_copy);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0) {
        throw std::runtime_error("cannot open /dev/null");
    }
    const int cgroup = children_cgroup();
    const pid_t pid = fork();
    if (pid != 0) {
        close(nothing);
        if (pid < 0) {
            throw std::runtime_error("fork failed");
        }
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (cgroup >= 0) {
        [[maybe_unused]] const ssize_t entered = write(cgroup, "0", 1);
    }
    setpgid(0, 0);
    dup2(nothing, STDIN_FILENO);
    dup2(output_fd >= 0 ? output_fd : nothing, STDOUT_FILENO);
    dup2(error_fd >= 0 ? error_fd : nothing, STDERR_FILENO);
    if (folder && chdir(folder) != 0) {
        _exit(126);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

void stop_child(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    // The child's whole group: a window manager started through dbus-run-session is its grandchild.
    kill(-pid, SIGTERM);
    const bool ended = eventually([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 3000ms);
    if (!ended) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int wait_status(pid_t pid, std::chrono::milliseconds limit) {
    int raw = 0;
    const bool ended = eventually([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, limit);
    if (!ended) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
}

std::vector<std::string> inherited_environment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        environment.emplace_back(*entry);
    }
    return environment;
}

std::vector<std::string> environment_without_display() {
    std::vector<std::string> environment = inherited_environment();
    std::erase_if(environment, [](const std::string& entry) {
        return entry.starts_with("DISPLAY=") || entry.starts_with("SDL_VIDEODRIVER=") ||
               entry.starts_with("WAYLAND_DISPLAY=");
    });
    return environment;
}

std::vector<std::string> program_environment(const std::string& display) {
    std::vector<std::string> environment = environment_without_display();
    environment.push_back("DISPLAY=" + display);
    return environment;
}

std::vector<std::string> sanitizer_options_without_leak_checks() {
    std::vector<std::string> options = inherited_environment();
    std::erase_if(options, [](const std::string& entry) {
        return !entry.starts_with("ASAN_OPTIONS=") && !entry.starts_with("UBSAN_OPTIONS=");
    });
    for (std::string& entry : options) {
        if (entry.starts_with("ASAN_OPTIONS=")) {
            entry += ":detect_leaks=0";
        }
    }
    return options;
}

std::filesystem::path own_folder(const char* kind) {
    std::string folder = std::string("/tmp/animacoes-e2e-") + kind + "-XXXXXX";
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    return folder;
}

std::chrono::nanoseconds processor_time(pid_t pid) {
    clockid_t clock{};
    timespec taken{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &taken) != 0) {
        throw std::runtime_error("cannot read the processor time of process " + std::to_string(pid));
    }
    return std::chrono::seconds(taken.tv_sec) + std::chrono::nanoseconds(taken.tv_nsec);
}

}  // namespace e2e
