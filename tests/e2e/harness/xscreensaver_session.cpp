// A real xscreensaver daemon on a private X server, with the program as its one hack.
#include "xscreensaver_session.h"

#include "platform/x11/property.h"
#include "processes.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace e2e {

XscreensaverSession::XscreensaverSession(XServer& server, const std::string& arguments) : server_(&server) {
    namespace fs = std::filesystem;
    folder_ = own_folder("xscreensaver");
    fs::create_directories(folder_ / "program" / "data");
    // The daemon's user may not reach the build tree: the program and its font go with it.
    const fs::path built = ANIMACOES_EXECUTABLE;
    fs::copy_file(built, folder_ / "program" / "animacoes");
    fs::copy_file(built.parent_path() / "data" / "freesansbold.ttf", folder_ / "program" / "data" / "freesansbold.ttf");
    std::ofstream(folder_ / ".xscreensaver")
        << "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\n"
        << "fade: False\nunfade: False\nsplash: False\ndpmsEnabled: False\n"
        << "programs: " << (folder_ / "program" / "animacoes").string() << " --root " << arguments << "\n";
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    if (geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            chown(entry.path().c_str(), 65534, 65534);
        }
        chown(folder_.c_str(), 65534, 65534);
    }
    environment_ = {"HOME=" + folder_.string(), "DISPLAY=" + server.display_name(), "PATH=/usr/bin:/bin"};
    const int log = open((folder_ / "log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    daemon_pid_ = spawn(as_unprivileged_user({"xscreensaver", "-no-splash", "-verbose"}), environment_, log, "/");
    close(log);
}

XscreensaverSession::~XscreensaverSession() {
    stop_child(daemon_pid_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool XscreensaverSession::command(const char* request, bool blanked_after) {
    // The daemon answers once it has started; until then the command fails. A command ended at its
    // limit may still have been taken, and then the same command is refused ("already active"):
    // it is sent until the daemon says it is in the state asked for.
    return eventually(
        [&] {
            wait_status(spawn(as_unprivileged_user({"xscreensaver-command", request}), environment_), 5s);
            return blanked() == blanked_after;
        },
        20s);
}

bool XscreensaverSession::activate() { return command("-activate", true); }

bool XscreensaverSession::deactivate() { return command("-deactivate", false); }

bool XscreensaverSession::blanked() const {
    Display* display = server_->connection();
    const std::vector<long> status =
        platform::x11::x11_cardinals(display, DefaultRootWindow(display), "_SCREENSAVER_STATUS", XA_INTEGER, 1);
    return !status.empty() && status[0] != 0;
}

bool XscreensaverSession::hack_running() const {
    const std::filesystem::path program = folder_ / "program" / "animacoes";
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        const std::filesystem::path executable = std::filesystem::read_symlink(entry.path() / "exe", error);
        if (!error && executable == program) {
            return true;
        }
    }
    return false;
}

std::string XscreensaverSession::log() const {
    std::ifstream in(folder_ / "log");
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace e2e
