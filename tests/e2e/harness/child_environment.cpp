// The environments the harness gives its children: the test's own, without a display or with one.
#include "child_environment.h"

// Copies the process's environment into "NAME=value" strings and derives the children's variants
// by erasing or appending entries of the copy, so the process's own variables stay as they are.
// The variant with a display starts from the one without, so an inherited DISPLAY is gone before
// the new one is added.
extern char** environ;

namespace e2e {

std::vector<std::string> inherited_environment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        environment.emplace_back(*entry);
    }
    return environment;
}

std::vector<std::string> environment_without_display() {
    std::vector<std::string> environment = inherited_environment();
    // Each prefix includes its "=", so a variable whose name only begins with DISPLAY is kept.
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
        // The addition goes last because a later option overrides an earlier one:
        // "ASAN_OPTIONS=detect_leaks=1" becomes "ASAN_OPTIONS=detect_leaks=1:detect_leaks=0".
        if (entry.starts_with("ASAN_OPTIONS=")) {
            entry += ":detect_leaks=0";
        }
    }
    return options;
}

}  // namespace e2e
