// A folder of the test's own, for what it makes.
#include "own_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace e2e {

std::filesystem::path temporary_folder() {
    const char* folder = std::getenv("ANIMACOES_E2E_TMPDIR");
    return folder ? folder : "/tmp";
}

std::filesystem::path own_folder(const char* kind) {
    std::string folder = (temporary_folder() / "animacoes-e2e-").string() + kind + "-XXXXXX";
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    return folder;
}

}  // namespace e2e
