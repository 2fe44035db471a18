// Private X servers for the real-window tests: a bare Xvfb, one with a desktop's window manager,
// or the Xwayland of GNOME's Wayland session.
#include "x_server.h"

#include "platform/x11/property.h"
#include "processes.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace e2e {
namespace {

// The X errors of a request that raced the window's going away are expected, not fatal.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

XServer::XServer(const Screen& screen) : screen_(screen) {
    const std::string size =
        std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x" + std::to_string(screen.depth);
    std::vector<std::string> arguments{"Xvfb", "-screen", "0", size, "-nolisten", "tcp", "-noreset"};
    if (!screen.shared_memory) {
        arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
    }
    name_ = start_server(arguments, inherited_environment(), pid_, "Xvfb", "xvfb");
    connect("Xvfb");
    if (screen.window_manager) {
        start_window_manager();
    }
}

XServer::XServer(const TwoMonitors& monitors) : made_monitors_{monitors.first, monitors.second} {
    screen_.width = std::max(monitors.first.x + monitors.first.width, monitors.second.x + monitors.second.width);
    screen_.height = std::max(monitors.first.y + monitors.first.height, monitors.second.y + monitors.second.height);
    const std::string host = start_server(
        {"Xvfb", "-screen", "0", std::to_string(screen_.width) + "x" + std::to_string(screen_.height) + "x24",
         "-nolisten", "tcp", "-noreset"},
        inherited_environment(), host_pid_, "Xvfb", "xvfb");
    std::vector<std::string> arguments{"Xephyr",        "+xinerama", "-extension", "RANDR",
                                       "-no-host-grab", "-nolisten", "tcp",        "-noreset"};
    for (const Rect& monitor : made_monitors_) {
        arguments.insert(arguments.end(),
                         {"-origin", std::to_string(monitor.x) + "," + std::to_string(monitor.y), "-screen",
                          std::to_string(monitor.width) + "x" + std::to_string(monitor.height)});
    }
    try {
        name_ = start_server(arguments, program_environment(host), pid_, "Xephyr", "xserver-xephyr");
    } catch (...) {
        stop_child(host_pid_);
        throw;
    }
    connect("Xephyr");
    if (monitors.manager) {
        screen_.window_manager = true;
        screen_.manager = *monitors.manager;
        start_window_manager();
    }
}

// The server writes its display number, then a newline, once it accepts connections.
std::string XServer::start_server(std::vector<std::string> arguments, const std::vector<std::string>& environment,
                                  pid_t& pid, const char* what, const char* package) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Only the end that the server writes to goes on into the child.
    fcntl(pipe_ends[0], F_SETFD, FD_CLOEXEC);
    arguments.insert(arguments.begin() + 1, {"-displayfd", std::to_string(pipe_ends[1])});
    pid = spawn(arguments, environment);
    close(pipe_ends[1]);
    std::string number;
    const auto end = std::chrono::steady_clock::now() + scaled(20s);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd readable{pipe_ends[0], POLLIN, 0};
        if (poll(&readable, 1, 100) > 0) {
            char buffer[16];
            const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            number.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(pipe_ends[0]);
    if (number.find('\n') == std::string::npos) {
        stop_child(pid);
        pid = -1;
        throw std::runtime_error(std::string(what) + " did not start (is the " + package + " package installed?)");
    }
    std::string name(1, ':');
    name.append(number, 0, number.find('\n'));
    return name;
}

void XServer::connect(const char* what) {
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
        stop_child(pid_);
        throw std::runtime_error(std::string("cannot connect to ") + what + " on " + name_);
    }
    XSetErrorHandler(ignore_x_error);
}

const char* name_of(WindowManager manager) {
    switch (manager) {
        case WindowManager::openbox: return "openbox";
        case WindowManager::xfwm4: return "xfwm4";
        case WindowManager::mutter: return "mutter";
        case WindowManager::kwin: return "kwin_x11";
    }
    return "";
}

long XServer::window_manager_check() const {
    const std::vector<long> check =
        platform::x11::x11_cardinals(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    return check.empty() ? 0 : check[0];
}

void XServer::set_resources(const std::string& text) {
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display_, False);
}

void XServer::end() {
    // The harness's windows (a host's window drawn in) go with the server, not before it.
    XSetCloseDownMode(display_, RetainPermanent);
    XCloseDisplay(display_);
    display_ = nullptr;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

unsigned long XServer::root() const { return DefaultRootWindow(display_); }

Rect XServer::work_area() const {
    const std::vector<long> values =
        platform::x11::x11_cardinals(display_, DefaultRootWindow(display_), "_NET_WORKAREA", XA_CARDINAL, 4);
    if (values.empty()) {
        return {0, 0, screen_.width, screen_.height};
    }
    return {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
            static_cast<int>(values[3])};
}

std::vector<Rect> XServer::monitors() const {
    if (!made_monitors_.empty()) {
        return made_monitors_;
    }
    int count = 0;
    XRRMonitorInfo* found = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &count);
    std::vector<Rect> rects;
    for (int i = 0; i < count; ++i) {
        rects.push_back({found[i].x, found[i].y, found[i].width, found[i].height});
    }
    if (found) {
        XRRFreeMonitors(found);
    }
    return rects;
}

XServer::~XServer() {
    stop_child(window_manager_pid_);
    if (display_) {
        XCloseDisplay(display_);
    }
    stop_child(pid_);
    stop_child(host_pid_);
    if (!config_folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(config_folder_, ignored);
    }
}

XServer& x_server() {
    static XServer server;
    return server;
}

TopLevelMaps::TopLevelMaps(const XServer& server) : display_(XOpenDisplay(server.display_name().c_str())) {
    if (!display_) {
        throw std::runtime_error("cannot connect to " + server.display_name());
    }
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

TopLevelMaps::~TopLevelMaps() { XCloseDisplay(display_); }

int TopLevelMaps::count() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        maps_ += event.type == MapNotify ? 1 : 0;
    }
    return maps_;
}

}  // namespace e2e
