// A folder of the test's own, for what it makes.
#include "own_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace e2e {

std::filesystem::path own_folder(const char* kind) {
    std::string folder = (std::filesystem::temp_directory_path() / "animacoes-e2e-").string() + kind + "-XXXXXX";
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    return folder;
}

}  // namespace e2e
