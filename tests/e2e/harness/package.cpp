// The Debian package installed on the machine for the length of a test.
#include "package.h"

#include "processes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace e2e {

int shell(const std::string& command) {
    const int raw = std::system(("{ " + command + "; } > /dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

InstalledPackage::InstalledPackage(const std::filesystem::path& folder)
    : lock_(open("/tmp/animacoes-e2e-package.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) {
        return;
    }
    if (shell("dpkg-query -W -f='${Status}' animacoes | grep -q 'install ok installed'") == 0) {
        ready_ = true;
        return;
    }
    if (geteuid() != 0 ||
        shell("cd " ANIMACOES_BUILD_DIR " && " + std::string(CPACK_COMMAND) + " -G DEB -B " + folder.string()) != 0) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".deb") {
            // Another install may hold dpkg's lock for a while.
            ready_ = installed_here_ = eventually([&] { return shell("dpkg -i " + entry.path().string()) == 0; }, 60s);
        }
    }
}

InstalledPackage::~InstalledPackage() {
    if (installed_here_) {
        eventually([] { return shell("dpkg -r animacoes") == 0; }, 60s);
    }
    if (lock_ >= 0) {
        close(lock_);
    }
}

}  // namespace e2e
