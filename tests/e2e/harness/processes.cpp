// The harness's children: started safely, ended with their groups, waited for with a deadline.
#include "processes.h"

#include "child_cgroup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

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

}  // namespace

std::vector<std::string> as_unprivileged_user(std::vector<std::string> command) {
    if (geteuid() == 0) {
        command.insert(command.begin(),
                       {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--pdeathsig=KILL"});
    }
    return command;
}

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

std::chrono::nanoseconds processor_time(pid_t pid) {
    clockid_t clock{};
    timespec taken{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &taken) != 0) {
        throw std::runtime_error("cannot read the processor time of process " + std::to_string(pid));
    }
    return std::chrono::seconds(taken.tv_sec) + std::chrono::nanoseconds(taken.tv_nsec);
}

}  // namespace e2e
