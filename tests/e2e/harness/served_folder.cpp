// A folder served over HTTP on 127.0.0.1, by Python's http.server on a port the system chose.
#include "served_folder.h"

#include "processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace e2e {

ServedFolder::ServedFolder(const std::filesystem::path& folder) : log_(own_folder("http") / "server.log") {
    const int log = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) {
        throw std::runtime_error("cannot write " + log_.string());
    }
    // Unbuffered (-u): the line that says the port is written as soon as the server listens.
    pid_ = spawn(
        {"/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory", folder.string()},
        inherited_environment(), log, nullptr, log);
    close(log);
    const std::regex serving(R"(Serving HTTP on \S+ port (\d+))");
    std::smatch found;
    eventually(
        [&] {
            std::ifstream in(log_);
            const std::string said{std::istreambuf_iterator<char>(in), {}};
            if (std::regex_search(said, found, serving)) {
                port_ = std::stoi(found[1]);
            }
            return port_ != 0;
        },
        10s);
    if (port_ == 0) {
        stop_child(pid_);
        std::ifstream in(log_);
        throw std::runtime_error("http.server never said its port: " +
                                 std::string{std::istreambuf_iterator<char>(in), {}});
    }
}

ServedFolder::~ServedFolder() {
    stop_child(pid_);
    std::error_code ignored;
    std::filesystem::remove_all(log_.parent_path(), ignored);
}

std::string ServedFolder::url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

}  // namespace e2e
