// A Windows binary's resources as Windows reads them, taken out by icoutils' wrestool: its version
// information, its manifest and its strings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// The raw bytes of the binary's resource of that type and name (wrestool's numbers: 6 a block of
// strings, 16 the version, 24 the manifest); empty where there is none.
std::string resource_of(const std::filesystem::path& binary, int type, int name);

// A version resource (VS_VERSIONINFO) read: each string table by its key (language and code page,
// "040904B0") with its strings in UTF-8, and the translations that VarFileInfo lists (language
// and code page in a word each).
struct VersionInformation {
    std::map<std::string, std::map<std::string, std::string>> tables;
    std::vector<std::uint32_t> translations;
};
VersionInformation version_information(const std::string& resource);

// The string of that number in a block of strings (a type 6 resource, which holds the numbers
// 16 × (name − 1) to 16 × name − 1), in UTF-8.
std::string string_in_block(const std::string& block, int number);

}  // namespace e2e
