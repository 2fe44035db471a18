// The Debian package installed on the machine for the length of a test, and the shell that installs
// it.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// Runs a shell command, its output dropped; its exit status, or -1 where it did not exit.
int shell(const std::string& command);

// The package installed on the machine for the length of a test, as a user installs it, and
// removed after where the test installed it: mate-screensaver runs only the hacks in its own
// folder and in xscreensaver's, /usr/libexec/xscreensaver, where the package's link names the
// program, and xscreensaver's settings read their descriptions from /usr/share/xscreensaver.
// Installing takes root; an install of the user's own is used as it is. One test at a time holds
// it, so that none removes the package under another.
class InstalledPackage {
public:
    // Built from the build tree into `folder`, a folder of the test's own.
    explicit InstalledPackage(const std::filesystem::path& folder);
    ~InstalledPackage();
    InstalledPackage(const InstalledPackage&) = delete;
    InstalledPackage& operator=(const InstalledPackage&) = delete;

    bool ready() const { return ready_; }

private:
    int lock_;
    bool ready_ = false;
    bool installed_here_ = false;
};

}  // namespace e2e
