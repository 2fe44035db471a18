// GNOME's Wayland session: a headless mutter of the test's own, whose Xwayland the program uses.
#include "processes.h"
#include "x_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace e2e {

XServer::XServer(GnomeOnWayland session, const Screen& screen) : screen_(screen) {
    // Xwayland's sockets go in /tmp/.X11-unix, which a desktop system makes at boot; mutter does
    // not make it, and a fresh /tmp (a new system, a container) has none until an X server ran.
    const std::filesystem::path sockets = "/tmp/.X11-unix";
    if (std::filesystem::create_directory(sockets)) {
        std::filesystem::permissions(sockets, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    }
    screen_.window_manager = true;
    screen_.manager = WindowManager::mutter;
    config_folder_ = own_folder("gnome");
    const std::filesystem::path runtime = config_folder_ / "run";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::filesystem::path log = config_folder_ / "mutter.log";
    const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> environment = environment_without_display();
    environment.push_back("HOME=" + config_folder_.string());
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    std::vector<std::string> command{
        "dbus-run-session",  "mutter",
        "--headless",        "--wayland",
        "--wayland-display", "animacoes-e2e",
        "--virtual-monitor", std::to_string(screen.width) + "x" + std::to_string(screen.height)};
    if (session.second_width > 0) {
        command.insert(command.end(), {"--virtual-monitor", std::to_string(session.second_width) + "x" +
                                                                std::to_string(session.second_height)});
    }
    pid_ = spawn(command, environment, log_fd);
    close(log_fd);
    // mutter names the display of its Xwayland in its log, and writes the authority file that
    // Xwayland wants from its clients.
    std::filesystem::path authority;
    const bool started = eventually(
        [&] {
            std::ifstream in(log);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            const std::size_t at = text.find("Using public X11 display ");
            for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
                if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth.")) {
                    authority = entry.path();
                }
            }
            if (at == std::string::npos || authority.empty()) {
                return false;
            }
            const std::size_t start = at + std::strlen("Using public X11 display ");
            name_ = text.substr(start, text.find(',', start) - start);
            return true;
        },
        20s);
    if (!started) {
        stop_child(pid_);
        throw std::runtime_error("mutter's Wayland session did not start (are mutter and xwayland installed?)");
    }
    environment_.push_back("XAUTHORITY=" + authority.string());
    setenv("XAUTHORITY", authority.c_str(), 1);
    connect("mutter's Xwayland");
    unsetenv("XAUTHORITY");
    if (!eventually([&] { return window_manager_check() != 0; }, 10s)) {
        stop_child(pid_);
        throw std::runtime_error("mutter does not manage its Xwayland's windows");
    }
}

}  // namespace e2e
