// The environments the harness gives its children: the test's own, without a display or with one.
#pragma once

#include <string>
#include <vector>

namespace e2e {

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

}  // namespace e2e
