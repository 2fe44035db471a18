// Runs the real program in a private Xvfb and works it as a keyboard and a window manager do.
#pragma once

#include "bands.h"
#include "scene.h"

#include <sys/types.h>

#include <time.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Xlib stays out of the tests: its macros (None, Status, ...) clash with GoogleTest.
struct _XDisplay;

namespace e2e {

using XWindow = unsigned long;

using namespace std::chrono_literals;

// Every wait of the harness, stretched by ANIMACOES_E2E_SLOWDOWN (a factor) for slow runs
// such as under valgrind.
std::chrono::milliseconds scaled(std::chrono::milliseconds limit);

// Lets the program run on for the (scaled) time before the test looks again.
void let_run(std::chrono::milliseconds time);

// Polls `done` until it holds or the (scaled) limit has passed; says which.
template <typename Predicate>
bool eventually(Predicate done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + scaled(limit);
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        struct timespec pause {
            0, 10'000'000
        };
        nanosleep(&pause, nullptr);
    }
}

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
    bool is_black() const { return r == 0 && g == 0 && b == 0; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

// A connected patch of pixels that are not black (eight neighbours).
struct Blob {
    int left, top, right, bottom;  // inclusive
    bool one_colour;
    Rgb colour;  // of its first pixel
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    double centre_x() const { return (left + right) / 2.0; }
    double centre_y() const { return (top + bottom) / 2.0; }
};
std::vector<Blob> find_blobs(const Image& image);

// Rows with ink gathered into bands, one for each line of text that touches no other.
using bands::Band;
std::vector<Band> find_bands(const Image& image);

// The window managers of Debian's desktops: LXDE's, Xfce's, GNOME's and KDE Plasma's on X11.
enum class WindowManager { openbox, xfwm4, mutter, kwin };

const char* name_of(WindowManager manager);

// The screen of a private Xvfb, and whether a window manager runs on it; openbox keeps a bottom
// margin free as a panel would.
struct Screen {
    int width = scene::WIDTH;
    int height = scene::HEIGHT;
    int depth = 24;
    bool window_manager = false;
    int panel = 0;
    WindowManager manager = WindowManager::openbox;
};

struct Rect {
    int x, y, width, height;
    bool contains(const Rect& inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
               inner.y + inner.height <= y + height;
    }
};

// GNOME's Wayland session: mutter, headless with one virtual monitor, and its Xwayland.
struct GnomeOnWayland {};

// A private Xvfb on a free display, with its window manager if asked for, stopped when the
// object goes.
class XServer {
public:
    explicit XServer(const Screen& screen = {});
    // The Xwayland of a private GNOME Wayland session, whose mutter manages the windows.
    XServer(GnomeOnWayland, const Screen& screen);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display_name() const { return name_; }
    // What a client of the server needs in its environment besides DISPLAY ("NAME=value").
    const std::vector<std::string>& environment() const { return environment_; }
    _XDisplay* connection() const { return display_; }
    const Screen& screen() const { return screen_; }
    pid_t pid() const { return pid_; }

    // The root window's _NET_WORKAREA, or the whole screen when no window manager sets it.
    Rect work_area() const;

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
    void start_window_manager();
    pid_t spawn_window_manager(WindowManager manager);

    Screen screen_;
    pid_t pid_ = -1;
    pid_t window_manager_pid_ = -1;
    std::filesystem::path config_folder_;
    std::string name_;
    std::vector<std::string> environment_;
    _XDisplay* display_ = nullptr;
};

// The processor time a process has taken so far (user and system), from /proc.
std::chrono::nanoseconds processor_time(pid_t pid);

// The one Xvfb of this test program.
XServer& x_server();

// The program under test, killed when the object goes if it has not ended.
class Program {
public:
    explicit Program(std::filesystem::path executable = ANIMACOES_EXECUTABLE);
    // The program on a server of the test's own, with variables of its own added to its
    // environment ("NAME=value").
    explicit Program(XServer& server, std::filesystem::path executable = ANIMACOES_EXECUTABLE,
                     const std::vector<std::string>& environment = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for the program's window to be shown; false if it never is.
    bool wait_for_window();

    std::string caption() const;
    bool wait_for_caption(const std::string& expected);

    // From the menu, once shown, into the screen that `key` leads to; false if it never shows.
    bool choose(const char* key, std::initializer_list<const char*> modifiers, const std::string& caption);

    // A press and release of `key`, with the modifier keys held around it, to the window.
    void press(const char* key, std::initializer_list<const char*> modifiers = {});

    // What a window manager sends when the user closes the window.
    void request_close();

    // A signal to the program, as from kill(1) or Ctrl+C in its terminal.
    void signal(int number);

    // Shows a magenta window over `area` of ours (in our window's coordinates) for a moment,
    // then takes it away again, as another program's window passing over ours does.
    void cover(const Rect& area);

    // Resizes the window from outside: as a tiling window manager does on a bare server, as a
    // user's drag of its border does under a window manager.
    void resize(int width, int height);

    Image capture() const;

    // The client area in root coordinates, and the frame around it (_NET_FRAME_EXTENTS, all
    // zero without a window manager).
    Rect client_area() const;
    Rect frame() const;

    // The window's icon, from _NET_WM_ICON; empty when it has none.
    Image icon() const;

    // The exit status once the program has ended; nullopt if it is still running at the limit,
    // or -signal if a signal ended it.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit = 5000ms);

    bool running();

    // Resident memory in KiB, from /proc.
    long resident_kib() const;

    pid_t pid() const { return pid_; }

    std::string error_output() const;

private:
    XServer* server_;
    pid_t pid_ = -1;
    XWindow window_ = 0;
    std::optional<int> status_;
    std::filesystem::path error_file_;
};

// A headless sway of its own, and the program in it on SDL's Wayland driver; worked with wtype,
// seen with grim and swaymsg. As root, both run as nobody, since sway refuses root.
class SwaySession {
public:
    SwaySession(int width, int height);
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    void start_program();

    // A press and release of `key`, from a virtual keyboard.
    void press(const char* key);

    // What a command of the session (swaymsg, grim) writes on its standard output.
    std::string run(std::vector<std::string> command);

    // The compositor's tree of windows, as JSON (swaymsg -t get_tree).
    std::string tree();
    bool wait_for_tree(const std::string& text);

    // The whole output.
    Image capture();

    std::optional<int> wait_for_exit(std::chrono::milliseconds limit = 5000ms);
    std::string error_output() const;

private:
    std::filesystem::path folder_;
    std::vector<std::string> environment_;
    pid_t sway_pid_ = -1;
    pid_t program_pid_ = -1;
    std::optional<int> status_;
};

}  // namespace e2e
