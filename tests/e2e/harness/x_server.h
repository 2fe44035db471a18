// Private X servers for the real-window tests: a bare Xvfb, one with a desktop's window manager,
// or the Xwayland of GNOME's Wayland session.
#pragma once

#include "rect.h"
#include "scene.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

// The window managers of Debian's desktops: LXDE's, Xfce's, GNOME's and KDE Plasma's on X11.
enum class WindowManager { openbox, xfwm4, mutter, kwin };

const char* name_of(WindowManager manager);

// The screen of a private Xvfb, and whether a window manager runs on it; openbox keeps a bottom
// margin free as a panel would. Without shared memory the server is as one over the network is.
struct Screen {
    int width = scene::WIDTH;
    int height = scene::HEIGHT;
    int depth = 24;
    bool window_manager = false;
    int panel = 0;
    WindowManager manager = WindowManager::openbox;
    bool shared_memory = true;
};

// GNOME's Wayland session: mutter, headless with the screen's virtual monitor and, where a size is
// given, a second one to its right; the program through its Xwayland.
struct GnomeOnWayland {
    int second_width = 0;
    int second_height = 0;
};

// Two monitors of one screen as Xinerama tells them, without XRandR, which would tell one: Xephyr
// with a screen for each, inside a private Xvfb, each placed on the root as given. A client that
// reads the monitors from XRandR where it can, and from Xinerama otherwise (Wine), finds both; Wine
// puts Windows' (0, 0) at the first, the primary, so that a second left of or above it lies at
// negative coordinates.
struct TwoMonitors {
    // Made of two rectangles, and a window manager if one is to run, never of a Screen's numbers.
    TwoMonitors(const Rect& first_monitor, const Rect& second_monitor,
                std::optional<WindowManager> window_manager = std::nullopt)
        : first(first_monitor), second(second_monitor), manager(window_manager) {}
    Rect first;
    Rect second;
    std::optional<WindowManager> manager;
};

// A private Xvfb on a free display, with its window manager if asked for, stopped when the
// object goes.
class XServer {
public:
    explicit XServer(const Screen& screen = {});
    // The Xwayland of a private GNOME Wayland session, whose mutter manages the windows.
    XServer(GnomeOnWayland session, const Screen& screen);
    // The two monitors, their screen as large as the two take, with the window manager asked for.
    explicit XServer(const TwoMonitors& monitors);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display_name() const { return name_; }
    // What a client of the server needs in its environment besides DISPLAY ("NAME=value").
    const std::vector<std::string>& environment() const { return environment_; }
    _XDisplay* connection() const { return display_; }
    unsigned long root() const;
    const Screen& screen() const { return screen_; }
    pid_t pid() const { return pid_; }

    // The root window's _NET_WORKAREA, or the whole screen when no window manager sets it.
    Rect work_area() const;

    // The monitors of the screen (RandR's, or the two made), in root coordinates.
    std::vector<Rect> monitors() const;

    // The window that _NET_SUPPORTING_WM_CHECK on the root names, a running window manager's
    // own; 0 when none runs.
    long window_manager_check() const;

    // Another window manager takes over from the running one, as with --replace.
    void replace_window_manager(WindowManager replacement = WindowManager::xfwm4);

    // The window manager dies at once (SIGKILL), leaving the windows to the bare server.
    void kill_window_manager();

    // Sets the root window's RESOURCE_MANAGER, the X resources a desktop publishes (Xft.dpi).
    void set_resources(const std::string& text);

    // The server dies at once (SIGKILL), as at a log-out, a crash or a dropped connection; the
    // harness's own connection is closed first, and no request of the harness may follow.
    void end();

private:
    // Starts an X server (`what`, of Debian's `package`) with `arguments` but -displayfd, which it
    // is given, and waits for its display's name; throws where it never tells one.
    std::string start_server(std::vector<std::string> arguments, const std::vector<std::string>& environment,
                             pid_t& pid, const char* what, const char* package);
    // Connects to name_, or stops the server and throws.
    void connect(const char* what);
    void start_window_manager();
    pid_t spawn_window_manager(WindowManager manager);

    Screen screen_;
    pid_t pid_ = -1;
    // The Xvfb that holds Xephyr's screens, where it runs; and the monitors made there.
    pid_t host_pid_ = -1;
    std::vector<Rect> made_monitors_;
    pid_t window_manager_pid_ = -1;
    std::filesystem::path config_folder_;
    std::string name_;
    std::vector<std::string> environment_;
    _XDisplay* display_ = nullptr;
};

// Counts the maps of top-level windows from this object's making on (a window mapped twice counts
// twice), as a client that watches the root's children sees them.
class TopLevelMaps {
public:
    explicit TopLevelMaps(const XServer& server);
    ~TopLevelMaps();
    TopLevelMaps(const TopLevelMaps&) = delete;
    TopLevelMaps& operator=(const TopLevelMaps&) = delete;

    int count();

private:
    _XDisplay* display_;
    int maps_ = 0;
};

// The one Xvfb of this test program.
XServer& x_server();

}  // namespace e2e
