// A Windows binary's resources as Windows reads them, taken out by icoutils' wrestool: its version
// information, its manifest and its strings.
#include "windows_resources.h"

#include "processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {
namespace {

std::uint16_t word_at(const std::string& bytes, std::size_t at) {
    if (at + 2 > bytes.size()) {
        throw std::runtime_error("a resource cut short");
    }
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

// `count` UTF-16 code units from `at`, or up to their NUL where count is -1, in UTF-8; `at` is
// left after them (and after the NUL).
std::string utf8_at(const std::string& bytes, std::size_t& at, int count = -1) {
    std::string text;
    for (int i = 0; count < 0 || i < count; ++i) {
        std::uint32_t unit = word_at(bytes, at);
        at += 2;
        if (unit == 0 && count < 0) {
            break;
        }
        if (unit >= 0xD800 && unit < 0xDC00) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (word_at(bytes, at) - 0xDC00);
            at += 2;
            ++i;
        }
        if (unit < 0x80) {
            text += static_cast<char>(unit);
        } else if (unit < 0x800) {
            text += static_cast<char>(0xC0 | unit >> 6);
            text += static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0x10000) {
            text += static_cast<char>(0xE0 | unit >> 12);
            text += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | unit >> 18);
            text += static_cast<char>(0x80 | (unit >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return text;
}

std::size_t aligned(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

// One node of the version resource: its length, its value's length (in characters for a text,
// bytes otherwise), its type (1 text), its key, then its value and its children, each on 32 bits.
struct Node {
    std::string key;
    std::size_t value = 0;
    std::size_t value_length = 0;
    bool text = false;
    std::size_t children = 0;
    std::size_t end = 0;
};

Node node_at(const std::string& bytes, std::size_t at) {
    Node node;
    node.end = at + word_at(bytes, at);
    node.value_length = word_at(bytes, at + 2);
    node.text = word_at(bytes, at + 4) == 1;
    std::size_t after = at + 6;
    node.key = utf8_at(bytes, after);
    node.value = aligned(after);
    node.children = aligned(node.value + node.value_length * (node.text ? 2 : 1));
    if (node.end > bytes.size() || node.end < at + 6) {
        throw std::runtime_error("a version resource's node runs past its end");
    }
    return node;
}

// The nodes from `at` up to `end`.
std::vector<Node> nodes_in(const std::string& bytes, std::size_t at, std::size_t end) {
    std::vector<Node> nodes;
    for (at = aligned(at); at < end; at = aligned(nodes.back().end)) {
        nodes.push_back(node_at(bytes, at));
    }
    return nodes;
}

}  // namespace

std::string resource_of(const std::filesystem::path& binary, int type, int name) {
    const std::filesystem::path folder = own_folder("resource");
    const std::filesystem::path file = folder / "resource";
    const int output_fd = open(file.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    const pid_t pid = spawn({"wrestool", "--extract", "--raw", "--type=" + std::to_string(type),
                             "--name=" + std::to_string(name), binary.string()},
                            inherited_environment(), -1, nullptr, output_fd);
    close(output_fd);
    const int status = wait_status(pid, 30s);
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove_all(folder);
    if (status != 0) {
        throw std::runtime_error("wrestool failed on " + binary.string());
    }
    return bytes;
}

VersionInformation version_information(const std::string& resource) {
    VersionInformation information;
    const Node root = node_at(resource, 0);
    if (root.key != "VS_VERSION_INFO") {
        throw std::runtime_error("no VS_VERSION_INFO: " + root.key);
    }
    for (const Node& part : nodes_in(resource, root.children, root.end)) {
        for (const Node& table : nodes_in(resource, part.children, part.end)) {
            if (part.key == "StringFileInfo") {
                std::map<std::string, std::string>& strings = information.tables[table.key];
                for (const Node& string : nodes_in(resource, table.children, table.end)) {
                    std::size_t at = string.value;
                    // The length counts the text's NUL, as Microsoft's compiler writes it; windres's may not.
                    std::string text = utf8_at(resource, at, static_cast<int>(string.value_length));
                    while (!text.empty() && text.back() == '\0') {
                        text.pop_back();
                    }
                    strings[string.key] = text;
                }
            } else if (part.key == "VarFileInfo" && table.key == "Translation") {
                for (std::size_t at = table.value; at + 4 <= table.value + table.value_length; at += 4) {
                    information.translations.push_back(word_at(resource, at) |
                                                       static_cast<std::uint32_t>(word_at(resource, at + 2)) << 16);
                }
            }
        }
    }
    return information;
}

std::string string_in_block(const std::string& block, int number) {
    std::size_t at = 0;
    for (int i = 0; i < number % 16; ++i) {
        at += 2 + 2 * std::size_t{word_at(block, at)};
    }
    const int length = word_at(block, at);
    at += 2;
    return utf8_at(block, at, length);
}

}  // namespace e2e
