// Native Wayland: a headless sway of the test's own, and the program in it on SDL's Wayland driver.
#pragma once

#include "pictures.h"
#include "processes.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Worked with wtype, seen with grim and swaymsg. As root, both run as nobody, since sway refuses
// root. Each of its waits has half a minute: on a loaded machine a swaymsg or a capture takes
// seconds, and sway's start and its keyboard took longer than ten.
class SwaySession {
public:
    // One headless output of that size, or outputs side by side from the left, HEADLESS-1 first;
    // each at its scale (2 for 200 %), its size in pixels.
    struct Output {
        int width, height;
        int scale = 1;
    };
    SwaySession(int width, int height);
    explicit SwaySession(const std::vector<Output>& outputs);
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    void start_program();

    // What a client of the session needs in its environment (WAYLAND_DISPLAY and the like), and the
    // compositor's process.
    const std::vector<std::string>& environment() const { return environment_; }
    pid_t compositor_pid() const { return sway_pid_; }

    // A press and release of `key`, from a virtual keyboard of its own, while the session's stays.
    void press(const char* key);

    // What a command of the session (swaymsg, grim) writes on its standard output; killed after
    // 30 s.
    std::string run(std::vector<std::string> command);

    // The compositor's tree of windows, as JSON (swaymsg -t get_tree).
    std::string tree();
    bool wait_for_tree(const std::string& text);

    // The whole output.
    Image capture();

    // The compositor dies at once (SIGKILL), as at a crash, leaving the program without its
    // connection.
    void kill_compositor();

    // The program's exit status once it has ended; nullopt if it is still running at the limit,
    // which allows for the compositor, its captures and the program sharing a loaded machine.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit = 15s);
    std::string error_output() const;

private:
    std::filesystem::path folder_;
    std::vector<std::string> environment_;
    pid_t sway_pid_ = -1;
    pid_t keyboard_pid_ = -1;
    pid_t program_pid_ = -1;
    std::optional<int> status_;
};

}  // namespace e2e
