// A folder of the test's own, for what it makes.
#pragma once

#include <filesystem>

namespace e2e {

// Where the harness makes its files and folders: ANIMACOES_E2E_TMPDIR, else /tmp, which every
// user that a test runs as reaches. A test that kills another names there a folder it removes.
std::filesystem::path temporary_folder();

// A folder of the test's own in temporary_folder(), for what made it to remove.
std::filesystem::path own_folder(const char* kind);

}  // namespace e2e
