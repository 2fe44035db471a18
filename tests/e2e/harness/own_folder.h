// A folder of the test's own, for what it makes.
#pragma once

#include <filesystem>

namespace e2e {

// A folder of the test's own in the temporary folder (TMPDIR, else /tmp), for what made it to remove.
std::filesystem::path own_folder(const char* kind);

}  // namespace e2e
