// The harness itself: a real-window test killed, however, leaves none of its processes behind.
#include "harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

// A process as /proc tells it: its parent and the time it started, which tells it from a later
// process of the same number.
struct ProcessEntry {
    pid_t parent = 0;
    unsigned long long start = 0;
    char state = '?';
};

std::optional<ProcessEntry> process_entry(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The command's name, in parentheses, may hold blanks and parentheses of its own.
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(name_end + 2));
    ProcessEntry entry;
    fields >> entry.state >> entry.parent;
    std::string skipped;
    // Fields 5 to 21 of proc(5), then the start time.
    for (int field = 5; field <= 21; ++field) {
        fields >> skipped;
    }
    fields >> entry.start;
    return fields ? std::optional(entry) : std::nullopt;
}

// Every process descended from `root` now, with its start time. A daemon that left its parent
// is found too, since the test takes the orphans of its descendants (a subreaper).
std::map<pid_t, unsigned long long> descendants(pid_t root) {
    std::map<pid_t, ProcessEntry> all;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos) {
            const pid_t pid = std::stoi(name);
            if (const auto process = process_entry(pid)) {
                all[pid] = *process;
            }
        }
    }
    std::map<pid_t, unsigned long long> found;
    for (const auto& [pid, process] : all) {
        for (pid_t up = process.parent; up > 1 && all.contains(up); up = all[up].parent) {
            if (up == root) {
                found[pid] = process.start;
                break;
            }
        }
    }
    return found;
}

bool still_running(pid_t pid, unsigned long long start) {
    const auto process = process_entry(pid);
    return process && process->start == start && process->state != 'Z';
}

// Runs as a test program of its own, started and killed by the case below: a desktop on X11 with
// a window manager on a session bus, and a sway session as another user, each with the program.
TEST(Leftovers, DISABLED_DesktopsKeptUntilKilled) {
    XServer server(e2e::Screen{.window_manager = true, .manager = WindowManager::xfwm4});
    Program program(server);
    SwaySession sway(scene::WIDTH, scene::HEIGHT);
    sway.start_program();
    std::puts("ready");
    std::fflush(stdout);
    let_run(60s);
    FAIL() << "never killed";
}

TEST(Leftovers, ATestKilledLeavesNoneOfItsProcessesBehind) {
    if (!children_in_a_cgroup_of_their_own()) {
        GTEST_SKIP() << "no cgroup of the test's own here: an ordinary user's run, or no unified cgroup hierarchy";
    }
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    fcntl(pipe_ends[0], F_SETFD, FD_CLOEXEC);
    // Nothing of a test killed removes its folders: they go in one of this test's own, which the
    // sway session's user passes through as through /tmp.
    const std::filesystem::path folder = own_folder("killed");
    std::filesystem::permissions(folder, std::filesystem::perms::group_exec | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::vector<std::string> environment = inherited_environment();
    std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("ANIMACOES_E2E_TMPDIR="); });
    environment.push_back("ANIMACOES_E2E_TMPDIR=" + folder.string());
    const pid_t test = spawn({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                              "--gtest_filter=Leftovers.DISABLED_DesktopsKeptUntilKilled"},
                             environment, -1, nullptr, pipe_ends[1]);
    close(pipe_ends[1]);
    std::string said;
    const bool ready = eventually(
        [&] {
            pollfd readable{pipe_ends[0], POLLIN, 0};
            char buffer[256];
            ssize_t got = 0;
            if (poll(&readable, 1, 0) > 0 && (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
                said.append(buffer, static_cast<std::size_t>(got));
            }
            return said.find("ready\n") != std::string::npos;
        },
        30s);
    close(pipe_ends[0]);
    std::error_code ignored;
    if (!ready) {
        kill(test, SIGKILL);
        wait_status(test, 5s);
        std::filesystem::remove_all(folder, ignored);
    }
    ASSERT_TRUE(ready) << said;

    const std::map<pid_t, unsigned long long> started = descendants(test);
    // Xvfb, dbus-run-session, xfwm4, its session bus, the program; sway as another user, its program.
    EXPECT_GE(started.size(), 7u);
    kill(test, SIGKILL);
    EXPECT_EQ(wait_status(test, 5s), -SIGKILL);
    std::string left;
    const bool none_left = eventually(
        [&] {
            left.clear();
            for (const auto& [pid, start] : started) {
                if (still_running(pid, start)) {
                    std::ifstream name("/proc/" + std::to_string(pid) + "/comm");
                    std::string command;
                    std::getline(name, command);
                    left.append(" ").append(std::to_string(pid)).append(" (").append(command).append(")");
                }
            }
            return left.empty();
        },
        5s);
    EXPECT_TRUE(none_left) << "still running:" << left;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
