// The harness's children and its waits: every one with a deadline, stretched for slow runs.
#include "processes.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The first process of the children's PID namespace: it reaps the orphans that the namespace
// hands it, and dies with the test, whereupon the kernel kills every process left in the
// namespace.
[[noreturn]] void keep_namespace() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Holding none of the test's descriptors, it keeps no pipe of a child from its end.
    close_range(0, ~0U, 0);
    sigset_t child_ended;
    sigemptyset(&child_ended);
    sigaddset(&child_ended, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child_ended, nullptr);
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        sigwaitinfo(&child_ended, nullptr);
    }
}

// The parent-death signal reaches a child only, and is cleared by a change of user (setpriv's
// session as nobody): a daemon that left its parent (a session bus) or a child of another user
// outlived a killed test. The harness's children live in a PID namespace of the test whose first
// process dies with the test, and with it everything in the namespace. The test enters it only to
// fork a child, then comes back: anything else the test process makes (a sanitizer's helper that
// stops its threads) stays beside it. Made by the first spawn; where the test may not make one
// (not root), the children keep the parent-death signal alone.
struct ChildrenNamespace {
    int test = -1;      // the test's own PID namespace
    int children = -1;  // the children's
};

const ChildrenNamespace& children_namespace() {
    static const ChildrenNamespace made = [] {
        ChildrenNamespace spaces;
        spaces.test = open("/proc/self/ns/pid", O_RDONLY | O_CLOEXEC);
        if (spaces.test < 0 || unshare(CLONE_NEWPID) != 0) {
            return ChildrenNamespace{};
        }
        const pid_t keeper = fork();
        if (keeper == 0) {
            keep_namespace();
        }
        if (keeper > 0) {
            spaces.children = open("/proc/self/ns/pid_for_children", O_RDONLY | O_CLOEXEC);
        }
        setns(spaces.test, CLONE_NEWPID);
        return spaces;
    }();
    return made;
}

// fork() in the children's namespace, where there is one.
pid_t fork_child() {
    const ChildrenNamespace& spaces = children_namespace();
    const bool entered = spaces.children >= 0 && setns(spaces.children, CLONE_NEWPID) == 0;
    const pid_t pid = fork();
    if (pid != 0 && entered) {
        setns(spaces.test, CLONE_NEWPID);
    }
    return pid;
}

}  // namespace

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
    const pid_t pid = fork_child();
    if (pid != 0) {
        close(nothing);
        if (pid < 0) {
            throw std::runtime_error("fork failed");
        }
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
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

pid_t own_pid(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // "NSpid:" gives the number in each namespace, from the test's down to the child's own.
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("NSpid:")) {
            return static_cast<pid_t>(std::stol(line.substr(line.find_last_of(" \t") + 1)));
        }
    }
    return pid;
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
