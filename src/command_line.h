// The two options every program answers, and the refusal of any other argument.
#pragma once

namespace command_line {

// What the arguments ask for; for a refused request, the first argument refused.
struct Request {
    enum Kind { run, help, version, refused } kind;
    const char* refused_argument = nullptr;
};

// Reads the arguments without acting on them: none is a run, --help or --version alone asks for
// that, anything else is refused.
Request read(int argc, const char* const* argv);

// With no argument, returns. --help prints a short usage and --version the version, on stdout,
// and end the process with status 0 before any window opens; any other argument ends it with
// one line on stderr and status 2.
void answer(int argc, const char* const* argv);

}  // namespace command_line
