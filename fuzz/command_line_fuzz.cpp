// Fuzzes the reading of the command line: the input is the arguments after the program's name,
// separated by NULs, read under the program's own name and under its screensaver's.
#include "command_line.h"
#include "platform/windows/screensaver_start.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Windows' door as the command line sees it, with Windows' own reader of its screensaver's start.
class WindowsStart final : public platform::Door {
public:
    std::optional<platform::SystemStart> own_start(int argc, const char* const* argv) const override {
        return platform::windows::screensaver_start(argc, argv);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{""};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) {
        arguments.push_back(current);
    }
    for (const char* name : {"animacoes", "animacoes.scr"}) {
        arguments.front() = name;
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        argv.push_back(nullptr);
        static const WindowsStart windows;
        const command_line::Request request =
            command_line::read(static_cast<int>(arguments.size()), argv.data(), windows);
        // A refusal names one of the arguments given, and only a refusal names any.
        const bool refused = request.kind == command_line::Request::refused;
        const bool names_one = std::find(argv.begin() + 1, argv.end() - 1, request.refused_argument) != argv.end() - 1;
        if (refused != names_one) {
            std::abort();
        }
    }
    return 0;
}
