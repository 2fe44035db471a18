// A folder served over HTTP on 127.0.0.1, by Python's http.server on a port the system chose.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace e2e {

class ServedFolder {
public:
    // Serves `folder` once the server says its port; throws if it never does.
    explicit ServedFolder(const std::filesystem::path& folder);
    ~ServedFolder();
    ServedFolder(const ServedFolder&) = delete;
    ServedFolder& operator=(const ServedFolder&) = delete;

    // The address of a file of the folder: "http://127.0.0.1:<port>/<name>".
    std::string url(const std::string& name) const;

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace e2e
