// The desktops' window managers on a private Xvfb: started, replaced and killed.
#include "processes.h"
#include "x_server.h"

#include <X11/Xlib.h>

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {
namespace {

// The session bus's own configuration but for its socket, which goes in the home folder in place of
// /tmp: a bus killed with its test leaves it there, for the folder's removal to take.
std::filesystem::path session_bus_config(const std::filesystem::path& home) {
    std::ifstream in("/usr/share/dbus-1/session.conf");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string opening = "<listen>";
    const std::size_t start = text.find(opening);
    const std::size_t end = text.find("</listen>");
    if (start != std::string::npos && end != std::string::npos) {
        text.replace(start + opening.size(), end - start - opening.size(), "unix:dir=" + home.string());
    }
    const std::filesystem::path config = home / "session.conf";
    std::ofstream(config) << text;
    return config;
}

// The command on a session bus of its own, whose socket goes in `home`.
pid_t on_a_session_bus(std::vector<std::string> command, const std::vector<std::string>& environment,
                       const std::filesystem::path& home) {
    command.insert(command.begin(), {"dbus-run-session", "--config-file=" + session_bus_config(home).string()});
    return spawn(command, environment);
}

}  // namespace

// With a home folder of the test's own; openbox with a configuration that keeps the panel's margin
// free, the others, which keep their settings in services of their desktop, on a session bus.
pid_t XServer::spawn_window_manager(WindowManager manager) {
    std::vector<std::string> environment = program_environment(name_);
    environment.push_back("HOME=" + config_folder_.string());
    switch (manager) {
        case WindowManager::openbox: {
            const std::filesystem::path config = config_folder_ / "rc.xml";
            std::ofstream(config) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                     "  <margins><top>0</top><bottom>"
                                  << screen_.panel
                                  << "</bottom><left>0</left><right>0</right></margins>\n"
                                     "</openbox_config>\n";
            return spawn({"openbox", "--config-file", config.string()}, environment);
        }
        case WindowManager::xfwm4: return on_a_session_bus({"xfwm4", "--replace"}, environment, config_folder_);
        case WindowManager::mutter:
            return on_a_session_bus({"mutter", "--x11", "--replace"}, environment, config_folder_);
        case WindowManager::kwin: return on_a_session_bus({"kwin_x11", "--replace"}, environment, config_folder_);
    }
    return -1;
}

namespace {

// Whether a window mapped now is managed and shown within a second.
bool maps_a_window(Display* display) {
    XSetWindowAttributes attributes{};
    const Window probe = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, 0, &attributes);
    XMapWindow(display, probe);
    XSync(display, False);
    const bool mapped = eventually(
        [&] {
            XWindowAttributes state{};
            return XGetWindowAttributes(display, probe, &state) && state.map_state == IsViewable;
        },
        1s);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return mapped;
}

// Whether the window manager maps the windows it is asked to. It says it runs on the root window
// (and openbox sets its work area) before it is ready: a window mapped in the first few
// milliseconds after is often never managed and never shown, its map request lost. A new probe
// window is asked for each second until one is shown.
bool manages_windows(Display* display) {
    return eventually([&] { return maps_a_window(display); }, 20s);
}

}  // namespace

void XServer::start_window_manager() {
    config_folder_ = own_folder("desktop");
    window_manager_pid_ = spawn_window_manager(screen_.manager);
    // Ready once it has said so on the root window, (openbox) set the work area its margin leaves,
    // and maps windows.
    const bool ready = eventually(
        [&] {
            return window_manager_check() != 0 &&
                   (screen_.manager != WindowManager::openbox || work_area().height == screen_.height - screen_.panel);
        },
        20s);
    if (!ready || !manages_windows(display_)) {
        throw std::runtime_error(std::string(name_of(screen_.manager)) + " did not start (is its package installed?)");
    }
}

void XServer::replace_window_manager(WindowManager replacement) {
    const long before = window_manager_check();
    const pid_t started = spawn_window_manager(replacement);
    const bool ready = eventually(
        [&] {
            const long check = window_manager_check();
            return check != 0 && check != before;
        },
        20s);
    stop_child(window_manager_pid_);
    window_manager_pid_ = started;
    if (!ready || !manages_windows(display_)) {
        throw std::runtime_error(std::string(name_of(replacement)) + " did not take over (is its package installed?)");
    }
}

void XServer::kill_window_manager() {
    kill(-window_manager_pid_, SIGKILL);
    waitpid(window_manager_pid_, nullptr, 0);
    window_manager_pid_ = -1;
}

}  // namespace e2e
