// Runs the real program in a private Xvfb and works it as a keyboard and a window manager do.
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts a display server or a compositor, and the program under test, as child processes, then
// drives and watches them. Children come from spawn, which gives them a process group of their own
// and an environment list built for them. XServer has to have its display name and connection
// before a Program can start on it; Program then looks for its window by process id, and its
// captions, keys and pictures go through that window. SwaySession holds no X connection: it runs
// command-line tools inside the session and reads what they print. Readiness is mostly found by
// polling through eventually.
extern char** environ;

namespace e2e {
namespace {

// The X errors of a request that raced the window's going away are expected, not fatal.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Asks the group to end, polls for it, and kills it when the limit passes. Ids of 0 and below are
// skipped: -1 is what end() and kill_window_manager() leave behind, and a 0 would signal the
// test's own group.
void stop_child(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    // The child's whole group: a window manager started through dbus-run-session is its grandchild.
    kill(-pid, SIGTERM);
    // A waitpid that returns the id has also reaped the child, so the id must not be waited for
    // again.
    const bool ended = eventually([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 3000ms);
    if (!ended) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// The first `count` values of a 32-bit property of the window; empty when it is missing or shorter.
std::vector<long> property_values(Display* display, Window window, const char* name, Atom type, long count) {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // Success alone proves little: a property that is missing or of another type is reported that
    // way too, with no items. Hence the further checks of data, format and count. The length is
    // given in 32-bit units, which makes it the number of items here.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False, type, &actual, &format,
                           &items, &left, &data) == Success &&
        data && format == 32 && items >= static_cast<unsigned long>(count)) {
        // Xlib hands 32-bit items over as longs.
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    // Xlib can hand over an allocation even when there are no items, so it is freed whether or not
    // the values were taken.
    if (data) {
        XFree(data);
    }
    return values;
}

// The shown window that the process `pid` says is its own (_NET_WM_PID), searched depth first:
// a window manager puts it inside a frame of its own, and shows windows of its own too.
Window find_shown_window(Display* display, Window parent, pid_t pid) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window can vanish between being listed by its parent and being asked for its children; its
    // branch then counts as holding nothing.
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        const std::vector<long> owner = property_values(display, children[i], "_NET_WM_PID", XA_CARDINAL, 1);
        const bool owned = !owner.empty() && owner[0] == pid;
        // IsViewable means that the window and its ancestors are mapped. A window of the right
        // process that is not viewable yet is not returned; the search goes on among its children.
        if (owned && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            found = children[i];
        } else {
            found = find_shown_window(display, children[i], pid);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

std::vector<std::string> inherited_environment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        environment.emplace_back(*entry);
    }
    return environment;
}

// The test's own environment without the display it may name.
std::vector<std::string> environment_without_display() {
    std::vector<std::string> environment = inherited_environment();
    // SDL_VIDEODRIVER and WAYLAND_DISPLAY go as well as DISPLAY: either could lead SDL to a screen
    // other than the one that the test has started.
    std::erase_if(environment, [](const std::string& entry) {
        return entry.starts_with("DISPLAY=") || entry.starts_with("SDL_VIDEODRIVER=") ||
               entry.starts_with("WAYLAND_DISPLAY=");
    });
    return environment;
}

// The test's own environment, but for the display, which is the given one.
std::vector<std::string> program_environment(const std::string& display) {
    std::vector<std::string> environment = environment_without_display();
    environment.push_back("DISPLAY=" + display);
    return environment;
}

// ANIMACOES_E2E_WRAPPER, split at spaces, goes before the program (valgrind and its options).
std::vector<std::string> command_line(const std::filesystem::path& executable) {
    std::vector<std::string> words;
    if (const char* wrapper = std::getenv("ANIMACOES_E2E_WRAPPER")) {
        std::istringstream in(wrapper);
        // Splitting is by whitespace alone, with no quoting. A wrapper of "valgrind -q" gives two
        // words, and the program's path, added whole below, makes the third; an empty wrapper adds
        // none.
        words.assign(std::istream_iterator<std::string>(in), {});
    }
    words.push_back(executable.string());
    return words;
}

// One channel of a pixel, as 8 bits, whatever its mask (8 bits on a 24-bit screen, 10 on a 30-bit one).
std::uint8_t channel(std::uint32_t pixel, unsigned long mask) {
    // Counting the trailing zeros of 0 is undefined, so an empty mask is answered first.
    if (mask == 0) {
        return 0;
    }
    const int shift = __builtin_ctzl(mask);
    const int bits = __builtin_popcountl(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    // Wider channels lose their low bits, narrower ones are shifted up. Of 10 bits, 1023 becomes
    // 1023 >> 2 = 255; of 5 bits, 31 becomes 31 << 3 = 248, so a narrow channel's full value stays
    // short of 255.
    return static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

// The pointers lead into the given strings, which must therefore outlive the result and stay
// unchanged while it is used. The closing null is how exec finds the end of the list.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts a child that ends with the test program, however that one ends: its input and output
// on /dev/null, its errors into `error_fd` (or /dev/null), in `folder` if one is given.
pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment, int error_fd = -1,
            const char* folder = nullptr, int output_fd = -1) {
    const pid_t pid = fork();
    // The parent returns here with the child's id, or with -1 if the fork failed. What follows
    // runs in the child, which leaves through exec or _exit and never returns into the test's
    // code.
    if (pid != 0) {
        return pid;
    }
    // The setting survives an ordinary exec, so the child goes even when the test crashes and runs
    // no destructors. The signal is tied to the thread that forked, and is not inherited by
    // processes that the child itself starts.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The new group takes the child's own id, which is what lets stop_child reach the child and
    // its descendants with kill(-pid).
    setpgid(0, 0);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(output_fd >= 0 ? output_fd : nothing, STDOUT_FILENO);
    dup2(error_fd >= 0 ? error_fd : nothing, STDERR_FILENO);
    if (folder && chdir(folder) != 0) {
        // 126 marks a folder that could not be entered, 127 below a program that could not be run.
        _exit(126);
    }
    std::vector<char*> argv = c_strings(arguments);
    std::vector<char*> envp = c_strings(environment);
    // A name without a slash is looked up along the PATH of this process, not the one in envp. On
    // success the call does not return.
    execvpe(argv[0], argv.data(), envp.data());
    // _exit rather than exit: the forked copy must not run the test program's exit handlers or
    // flush its buffered output a second time.
    _exit(127);
}

// The window that _NET_SUPPORTING_WM_CHECK on the root names: a running window manager's own.
long window_manager_check(Display* display) {
    const std::vector<long> check =
        property_values(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    return check.empty() ? 0 : check[0];
}

}  // namespace

std::chrono::milliseconds scaled(std::chrono::milliseconds limit) {
    // Read once, at the first call; later changes of the variable have no effect. Text that is not
    // a number gives 0 from atof and, like other values below 1, counts as 1. With 2.5 a limit of
    // 200 ms becomes 500 ms; with 0.5 it stays 200 ms.
    static const double factor = [] {
        const char* text = std::getenv("ANIMACOES_E2E_SLOWDOWN");
        const double value = text ? std::atof(text) : 1.0;
        return value >= 1.0 ? value : 1.0;
    }();
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * factor));
}

void let_run(std::chrono::milliseconds time) { std::this_thread::sleep_for(scaled(time)); }

// Flood fill with a stack of its own instead of recursion, so a large patch cannot exhaust the
// call stack. Pixels that touch at a side or a corner belong to one patch. The bounds are
// inclusive, and patches come in the order in which a scan by rows first meets them.
std::vector<Blob> find_blobs(const Image& image) {
    std::vector<Blob> blobs;
    std::vector<bool> seen(image.pixels.size(), false);
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t index = static_cast<std::size_t>(y) * image.width + x;
            if (seen[index] || image.pixels[index].is_black()) {
                continue;
            }
            Blob blob{x, y, x, y, true, image.pixels[index]};
            seen[index] = true;
            stack.assign(1, {x, y});
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                // The colour stays that of the patch's first pixel, the leftmost of its top row;
                // one pixel of another shade makes one_colour false for good.
                blob.one_colour = blob.one_colour && image.at(px, py) == blob.colour;
                blob.left = std::min(blob.left, px);
                blob.right = std::max(blob.right, px);
                blob.top = std::min(blob.top, py);
                blob.bottom = std::max(blob.bottom, py);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) {
                            continue;
                        }
                        const std::size_t next = static_cast<std::size_t>(ny) * image.width + nx;
                        if (!seen[next] && !image.pixels[next].is_black()) {
                            // Marked when pushed, not when popped: otherwise several neighbours
                            // could push the same pixel before its turn came.
                            seen[next] = true;
                            stack.emplace_back(nx, ny);
                        }
                    }
                }
            }
            blobs.push_back(blob);
        }
    }
    return blobs;
}

// The search for bands gets the size and a test for ink, so a faint edge pixel counts as much as a
// white one.
std::vector<Band> find_bands(const Image& image) {
    return bands::find_bands(image.width, image.height, [&](int x, int y) { return !image.at(x, y).is_black(); });
}

// The order matters: the server is started, its display number is read from the pipe, the
// connection is opened under that number, and a window manager, if one is wanted, starts last
// because it is a client too.
XServer::XServer(const Screen& screen) : screen_(screen) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Only the end that Xvfb writes to goes on into the child.
    fcntl(pipe_ends[0], F_SETFD, FD_CLOEXEC);
    const std::string size =
        std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x" + std::to_string(screen.depth);
    // With -displayfd Xvfb picks a free display number itself, so servers of tests that run side
    // by side do not collide. -noreset keeps its state when the last client disconnects.
    pid_ = spawn(
        {"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-screen", "0", size, "-nolisten", "tcp", "-noreset"},
        inherited_environment());
    // With this copy closed, the writing end is left to the child: if Xvfb dies early, read meets
    // the end of the pipe and the loop below stops without waiting out its limit.
    close(pipe_ends[1]);
    // Xvfb writes its display number, then a newline, once it accepts connections.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + scaled(20s);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd readable{pipe_ends[0], POLLIN, 0};
        // Short polls let the loop look at its deadline. The number may arrive in pieces, so they
        // are gathered until the newline.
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
        // A constructor that throws does not have its destructor run, so the child is stopped by
        // hand first.
        stop_child(pid_);
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    name_.assign(1, ':');
    // A reading of "99" and a newline gives the name ":99".
    name_.append(number, 0, number.find('\n'));
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
        stop_child(pid_);
        throw std::runtime_error("cannot connect to Xvfb on " + name_);
    }
    // The handler holds for the whole process, not for this connection alone. Xlib's default one
    // would print the error and end the test program.
    XSetErrorHandler(ignore_x_error);
    if (screen.window_manager) {
        start_window_manager();
    }
}

namespace {

// A folder of the test's own under /tmp, removed with what made it.
std::filesystem::path own_folder(const char* kind) {
    std::string folder = std::string("/tmp/animacoes-e2e-") + kind + "-XXXXXX";
    // mkdtemp writes the unique name over the X's in place and creates the folder for its owner
    // alone.
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    return folder;
}

}  // namespace

XServer::XServer(GnomeOnWayland, const Screen& screen) : screen_(screen) {
    // Recorded, not acted on: mutter is the display server and the window manager in one here, so
    // start_window_manager is not called.
    screen_.window_manager = true;
    screen_.manager = WindowManager::mutter;
    config_folder_ = own_folder("gnome");
    const std::filesystem::path runtime = config_folder_ / "run";
    std::filesystem::create_directory(runtime);
    // XDG_RUNTIME_DIR is expected to be open to its owner alone.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::filesystem::path log = config_folder_ / "mutter.log";
    // Receives mutter's stderr and is read back below to learn the display's name.
    const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> environment = environment_without_display();
    environment.push_back("HOME=" + config_folder_.string());
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    pid_ = spawn(
        {"dbus-run-session", "mutter", "--headless", "--wayland", "--virtual-monitor",
         std::to_string(screen.width) + "x" + std::to_string(screen.height), "--wayland-display", "animacoes-e2e"},
        std::move(environment), log_fd);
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
            // Both are needed before going on: the name to reach the display, the authority file
            // to be let in. Until then name_ is left alone.
            if (at == std::string::npos || authority.empty()) {
                return false;
            }
            const std::size_t start = at + std::strlen("Using public X11 display ");
            // The name runs up to the next comma: ":1, " after the searched words gives ":1".
            name_ = text.substr(start, text.find(',', start) - start);
            return true;
        },
        20s);
    if (!started) {
        stop_child(pid_);
        throw std::runtime_error("mutter's Wayland session did not start (are mutter and xwayland installed?)");
    }
    // Handed on to the programs started on this server, which must show the same authority file to
    // connect.
    environment_.push_back("XAUTHORITY=" + authority.string());
    // XOpenDisplay reads the variable from the test's own environment, so it is set for the length
    // of that call; left in place, it would be inherited by children of servers started later.
    setenv("XAUTHORITY", authority.c_str(), 1);
    display_ = XOpenDisplay(name_.c_str());
    unsetenv("XAUTHORITY");
    if (!display_) {
        stop_child(pid_);
        throw std::runtime_error("cannot connect to mutter's Xwayland on " + name_);
    }
    XSetErrorHandler(ignore_x_error);
    // An open connection does not yet show that windows are managed; the window named on the root
    // does.
    if (!eventually([&] { return window_manager_check(display_) != 0; }, 10s)) {
        stop_child(pid_);
        throw std::runtime_error("mutter does not manage its Xwayland's windows");
    }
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

// With a home folder of the test's own; openbox with a configuration that keeps the panel's margin
// free, the others, which keep their settings in services of their desktop, on a session bus.
pid_t XServer::spawn_window_manager(WindowManager manager) {
    // Needs name_ and config_folder_ to be set already. The configuration files and settings of
    // the manager end up under that folder, as its HOME.
    std::vector<std::string> environment = program_environment(name_);
    environment.push_back("HOME=" + config_folder_.string());
    switch (manager) {
        case WindowManager::openbox: {
            const std::filesystem::path config = config_folder_ / "rc.xml";
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete before openbox starts to read it.
            std::ofstream(config) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                     "  <margins><top>0</top><bottom>"
                                  << screen_.panel
                                  << "</bottom><left>0</left><right>0</right></margins>\n"
                                     "</openbox_config>\n";
            return spawn({"openbox", "--config-file", config.string()}, std::move(environment));
        }
        // --replace asks a manager that already runs to give way, which replace_window_manager
        // relies on.
        case WindowManager::xfwm4: return spawn({"dbus-run-session", "xfwm4", "--replace"}, std::move(environment));
        case WindowManager::mutter:
            return spawn({"dbus-run-session", "mutter", "--x11", "--replace"}, std::move(environment));
        case WindowManager::kwin: return spawn({"dbus-run-session", "kwin_x11", "--replace"}, std::move(environment));
    }
    return -1;
}

void XServer::start_window_manager() {
    config_folder_ = own_folder("desktop");
    window_manager_pid_ = spawn_window_manager(screen_.manager);
    // Ready once it has said so on the root window, and (openbox) set the work area its margin leaves.
    const bool ready = eventually(
        [&] {
            // With a screen 1080 high and a panel of 40, openbox is ready once the area is 1040
            // high. Before the property exists work_area() answers with the full 1080, so the wait
            // goes on.
            return window_manager_check(display_) != 0 &&
                   (screen_.manager != WindowManager::openbox || work_area().height == screen_.height - screen_.panel);
        },
        20s);
    if (!ready) {
        throw std::runtime_error(std::string(name_of(screen_.manager)) + " did not start (is its package installed?)");
    }
}

void XServer::replace_window_manager(WindowManager replacement) {
    // The old manager still runs while the new one starts, so a check window that exists is not
    // enough: it must differ from the one noted here.
    const long before = window_manager_check(display_);
    const pid_t started = spawn_window_manager(replacement);
    const bool ready = eventually(
        [&] {
            const long check = window_manager_check(display_);
            return check != 0 && check != before;
        },
        20s);
    // Stopped after the wait, so that the takeover happens between two live managers, and before
    // the throw, so that window_manager_pid_ names the new child for the destructor in either
    // outcome.
    stop_child(window_manager_pid_);
    window_manager_pid_ = started;
    if (!ready) {
        throw std::runtime_error(std::string(name_of(replacement)) + " did not take over (is its package installed?)");
    }
}

void XServer::kill_window_manager() {
    // SIGKILL to the whole group gives the manager no chance to tidy up after itself, as in a
    // crash. One must be running: the id is negated without a check.
    kill(-window_manager_pid_, SIGKILL);
    waitpid(window_manager_pid_, nullptr, 0);
    // Makes the destructor's stop_child pass over the reaped id.
    window_manager_pid_ = -1;
}

void XServer::set_resources(const std::string& text) {
    // Replaces the resources set before. Clients that read them on connecting see the new text if
    // they start after this call; the XSync below makes sure that the server has it by then.
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display_, False);
}

void XServer::end() {
    // Closed before the server is killed: Xlib answers a broken connection by ending the process
    // that uses it.
    XCloseDisplay(display_);
    // The null here and the -1 below tell the destructor that the connection and the server are
    // already gone.
    display_ = nullptr;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Rect XServer::work_area() const {
    const std::vector<long> values =
        property_values(display_, DefaultRootWindow(display_), "_NET_WORKAREA", XA_CARDINAL, 4);
    // Without the property, as when no window manager runs, the whole screen counts as free. The
    // property repeats x, y, width and height for the desktops in turn; the first desktop's four
    // are the ones read.
    if (values.empty()) {
        return {0, 0, screen_.width, screen_.height};
    }
    return {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
            static_cast<int>(values[3])};
}

// Taken down in the reverse of the order of starting: the window manager, a client of the server,
// then the test's connection, then the server, and last the folder that they wrote to.
XServer::~XServer() {
    stop_child(window_manager_pid_);
    if (display_) {
        XCloseDisplay(display_);
    }
    stop_child(pid_);
    if (!config_folder_.empty()) {
        std::error_code ignored;
        // The overload with an error code does not throw when something cannot be removed, which a
        // destructor must not do.
        std::filesystem::remove_all(config_folder_, ignored);
    }
}

std::chrono::nanoseconds processor_time(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // After the command's name in parentheses: the state, then fields 4 to 13, then utime and stime.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // The state is field 3, so eleven reads use up fields 3 to 13 and leave utime, field 14, next.
    for (int i = 0; i < 11; ++i) {
        fields >> field;
    }
    long long user = 0, system = 0;
    fields >> user >> system;
    // Both are counted in clock ticks: 150 ticks at 100 a second give 1,500,000,000 ns.
    return std::chrono::nanoseconds((user + system) * 1'000'000'000LL / sysconf(_SC_CLK_TCK));
}

XServer& x_server() {
    // Started by the first caller, shared by the later ones, and stopped when the test program's
    // statics are destroyed.
    static XServer server;
    return server;
}

Program::Program(std::filesystem::path executable) : Program(x_server(), std::move(executable)) {}

Program::Program(XServer& server, std::filesystem::path executable, const std::vector<std::string>& environment)
    : server_(&server) {
    char error_template[] = "/tmp/animacoes-e2e-stderr-XXXXXX";
    // mkstemp writes the real name into the template, so error_file_ can be taken from it
    // afterwards but not before.
    const int error_fd = mkstemp(error_template);
    error_file_ = error_template;
    // Far from the build tree, so that nothing is found by way of the working directory.
    std::vector<std::string> variables = program_environment(server.display_name());
    // Carries what the server's clients need besides DISPLAY, such as XAUTHORITY for mutter's
    // Xwayland.
    variables.insert(variables.end(), server.environment().begin(), server.environment().end());
    variables.insert(variables.end(), environment.begin(), environment.end());
    pid_ = spawn(command_line(executable), std::move(variables), error_fd, "/");
    // The child keeps its own copy, and error_output() reads the file by name.
    close(error_fd);
}

Program::~Program() {
    // A status means that the process has been reaped, and its id may belong to another process by
    // now, so it is not signalled.
    if (!status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(error_file_, ignored);
}

bool Program::wait_for_window() {
    Display* display = server_->connection();
    return eventually(
               [&] {
                   window_ = find_shown_window(display, DefaultRootWindow(display), pid_);
                   // A program that has ended will show no window, so the wait stops early;
                   // window_ is then still 0 and the answer is false.
                   return window_ != 0 || !running();
               },
               10s) &&
           window_ != 0;
}

std::string Program::caption() const {
    Display* display = server_->connection();
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length counts 32-bit units, so up to 4096 bytes are read. The text is UTF-8 and items
    // counts its bytes; without the property it stays empty.
    if (XGetWindowProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &left,
                           &data) == Success &&
        data) {
        text.assign(reinterpret_cast<const char*>(data), items);
        XFree(data);
    }
    return text;
}

bool Program::wait_for_caption(const std::string& expected) {
    return eventually([&] { return caption() == expected; }, 5s);
}

bool Program::choose(const char* key, std::initializer_list<const char*> modifiers, const std::string& caption) {
    // The menu's caption is awaited before the key goes out, so that the key does not come before
    // the program shows its menu. The literal has to stay equal to MENU_CAPTION in expect_scene.h.
    if (!wait_for_window() || !wait_for_caption("Escolha uma Animação")) {
        return false;
    }
    press(key, modifiers);
    return wait_for_caption(caption);
}

void Program::press(const char* key, std::initializer_list<const char*> modifiers) {
    Display* display = server_->connection();
    // XTest's keys arrive like those of a real keyboard, at the window that has the focus, so the
    // focus is moved first.
    XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    auto code = [display](const char* name) { return XKeysymToKeycode(display, XStringToKeysym(name)); };
    // Modifiers are held around the key: Alt with Return goes out as Alt down, Return down, Return
    // up, Alt up.
    for (const char* modifier : modifiers) {
        XTestFakeKeyEvent(display, code(modifier), True, CurrentTime);
    }
    XTestFakeKeyEvent(display, code(key), True, CurrentTime);
    XTestFakeKeyEvent(display, code(key), False, CurrentTime);
    for (const char* modifier : modifiers) {
        XTestFakeKeyEvent(display, code(modifier), False, CurrentTime);
    }
    // Waits until the server has handled the events, not until the program has read them; callers
    // wait for the effect themselves.
    XSync(display, False);
}

void Program::request_close() {
    Display* display = server_->connection();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The message that a window manager sends when its close button is clicked: a request, which
    // the program answers by ending on its own.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever
    // events it has selected.
    XSendEvent(display, window_, False, NoEventMask, &event);
    XSync(display, False);
}

// Reaches the process alone, where stop_child signals the whole group.
void Program::signal(int number) { kill(pid_, number); }

void Program::cover(const Rect& area) {
    Display* display = server_->connection();
    const Rect client = client_area();
    XSetWindowAttributes attributes{};
    // Keeps a window manager from framing or moving the cover, which has to lie exactly where it
    // is put.
    attributes.override_redirect = True;
    // Magenta, which no screen of the program draws; as a pixel of a 24-bit TrueColor screen.
    attributes.background_pixel = 0xff00ff;
    // The area is relative to the program's client area: a client at 100, 50 and an area at 10, 20
    // put the cover at 110, 70 on the root.
    const Window over =
        XCreateWindow(display, DefaultRootWindow(display), client.x + area.x, client.y + area.y,
                      static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, over);
    XSync(display, False);
    // The cover stays up for a moment. Destroying it uncovers that part of the window, which is
    // what the program then has to cope with.
    let_run(200ms);
    XDestroyWindow(display, over);
    XSync(display, False);
}

// A client message to the root window about ours, as pagers and window-manager tools send them.
void send_to_root(Display* display, Window window, const char* type, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    // The message has room for five longs, so data may hold five at most; those not given stay 0.
    std::ranges::copy(data, event.xclient.data.l);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void Program::resize(int width, int height) {
    Display* display = server_->connection();
    // Without a window manager the server carries out the resize directly. With one, the size is
    // the manager's to grant, so it is asked.
    if (window_manager_check(display) == 0) {
        XResizeWindow(display, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    } else {
        // Out of a maximization first, as dragging a border does; then the size, from a pager
        // (source 2), which window managers grant.
        constexpr long REMOVE = 0, SIZE_FROM_PAGER = (1L << 10) | (1L << 11) | (2L << 12);
        send_to_root(display, window_, "_NET_WM_STATE",
                     {REMOVE, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
        send_to_root(display, window_, "_NET_MOVERESIZE_WINDOW", {SIZE_FROM_PAGER, 0, 0, width, height});
    }
    // The requests have reached the server, but a window manager may grant the size later; callers
    // have to wait for it.
    XSync(display, False);
}

Image Program::icon() const {
    Display* display = server_->connection();
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    Image image;
    if (XGetWindowProperty(display, window_, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           XA_CARDINAL, &type, &format, &items, &left, &data) != Success ||
        !data) {
        return image;
    }
    // Width, height, then one ARGB pixel a cardinal, which Xlib hands over as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    // The first comparison makes the width and height readable, the second makes sure that the
    // pixels are there: an icon of 32 by 32 needs 2 + 1024 = 1026 items. Further icons in the
    // property are not read.
    if (items >= 2 && items >= 2 + values[0] * values[1]) {
        image.width = static_cast<int>(values[0]);
        image.height = static_cast<int>(values[1]);
        for (unsigned long i = 0; i < values[0] * values[1]; ++i) {
            const unsigned long pixel = values[2 + i];
            // The casts keep the low 8 bits and the alpha is dropped: 0xff102030 gives 0x10, 0x20,
            // 0x30.
            image.pixels.push_back({static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                    static_cast<std::uint8_t>(pixel)});
        }
    }
    XFree(data);
    return image;
}

Rect Program::client_area() const {
    Display* display = server_->connection();
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0, y = 0;
    // The position in the attributes is relative to the parent, which is the frame under many
    // window managers, so the window's corner is translated to the root instead. A window that is
    // gone gives an empty rectangle.
    if (!XGetWindowAttributes(display, window_, &attributes) ||
        !XTranslateCoordinates(display, window_, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return {0, 0, 0, 0};
    }
    return {x, y, attributes.width, attributes.height};
}

Rect Program::frame() const {
    Display* display = server_->connection();
    const Rect client = client_area();
    // Left, right, top, bottom.
    const std::vector<long> values = property_values(display, window_, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (values.empty()) {
        return client;
    }
    // A client of 800 by 600 at 5, 30 with extents 5, 5, 30, 5 gives a frame at 0, 0 of 810 by
    // 635.
    return {client.x - static_cast<int>(values[0]), client.y - static_cast<int>(values[2]),
            client.width + static_cast<int>(values[0] + values[1]),
            client.height + static_cast<int>(values[2] + values[3])};
}

Image Program::capture() const {
    Display* display = server_->connection();
    XWindowAttributes attributes{};
    Image image;
    if (!XGetWindowAttributes(display, window_, &attributes)) {
        return image;
    }
    // The request fails for a window that is not viewable or reaches beyond the screen.
    // ignore_x_error lets that pass, and the caller gets an empty image.
    XImage* shot = XGetImage(display, window_, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shot) {
        return image;
    }
    image.width = shot->width;
    image.height = shot->height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by bytes_per_line, since they may be padded beyond their pixels.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(shot->data + static_cast<std::ptrdiff_t>(y) * shot->bytes_per_line);
        for (int x = 0; x < image.width; ++x) {
            // Pixels of 32 bits are read straight from the row, which spares a call for each;
            // other layouts go through XGetPixel.
            const std::uint32_t pixel =
                shot->bits_per_pixel == 32 ? row[x] : static_cast<std::uint32_t>(XGetPixel(shot, x, y));
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = {
                channel(pixel, shot->red_mask), channel(pixel, shot->green_mask), channel(pixel, shot->blue_mask)};
        }
    }
    XDestroyImage(shot);
    return image;
}

bool Program::running() {
    // The status is kept from the first time the end is seen, because a reaped child cannot be
    // waited for again.
    if (status_) {
        return false;
    }
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) {
        return true;
    }
    // An exit with 3 is kept as 3, an end by signal 11 as -11, so a crash cannot pass for an
    // ordinary status.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    return false;
}

std::optional<int> Program::wait_for_exit(std::chrono::milliseconds limit) {
    // running() fills status_ as it polls. When the limit passes the result is empty and the
    // program is left running.
    eventually([this] { return !running(); }, limit);
    return status_;
}

long Program::resident_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            // Skips the six characters of the label; atol passes over the blanks and stops before
            // the unit. A process that has ended but is not yet reaped has no such line, hence the
            // -1 below.
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

std::string Program::error_output() const {
    std::ifstream in(error_file_);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace e2e

namespace e2e {
namespace {

// sway refuses to run as root: as root, the session and its clients run as nobody.
std::vector<std::string> as_session_user(std::vector<std::string> command) {
    if (geteuid() == 0) {
        // setpriv turns into the command by exec, so the id that spawn returned is still the
        // command's own.
        command.insert(command.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    return command;
}

// The sanitizers' options of the test's own environment, for the program in the session, but
// for leak checking: at SDL_Quit SDL unloads the libraries it loaded for Wayland, and what they
// keep is then reported from unknown modules, which no suppression can name. The program's own
// leaks are checked in every X11 case.
std::vector<std::string> sanitizer_options() {
    std::vector<std::string> options = inherited_environment();
    // The session's environment is built from nothing, so these two are the variables carried over
    // from the test's own.
    std::erase_if(options, [](const std::string& entry) {
        return !entry.starts_with("ASAN_OPTIONS=") && !entry.starts_with("UBSAN_OPTIONS=");
    });
    for (std::string& entry : options) {
        if (entry.starts_with("ASAN_OPTIONS=")) {
            // Options are separated by colons and a later one overrides an earlier, so this holds
            // even if the inherited text asks for leak checks.
            entry += ":detect_leaks=0";
        }
    }
    return options;
}

// The exit status of a child, waited for; -1 if it never ends within the (scaled) limit.
int wait_status(pid_t pid, std::chrono::milliseconds limit) {
    int raw = 0;
    const bool ended = eventually([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, limit);
    if (!ended) {
        // A child that outlasts the limit is killed with its group and reaped, so it does not
        // linger into the next command.
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
}

}  // namespace

SwaySession::SwaySession(int width, int height) {
    folder_ = own_folder("sway");
    const std::filesystem::path runtime = folder_ / "run";
    const std::filesystem::path program = folder_ / "program";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(program / "data");
    // The session's user may not reach the build tree: the program and its font go with it.
    const std::filesystem::path built = ANIMACOES_EXECUTABLE;
    std::filesystem::copy_file(built, program / "animacoes");
    std::filesystem::copy_file(built.parent_path() / "data" / "freesansbold.ttf",
                               program / "data" / "freesansbold.ttf");
    // With Xwayland off the session offers no X server, so what shows there has come over Wayland.
    std::ofstream(folder_ / "config") << "xwayland disable\noutput HEADLESS-1 resolution " << width << "x" << height
                                      << "\n";
    // The folder was made for its owner alone. The execute bits let other users pass through to
    // what lies inside without listing it.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                              std::filesystem::perms::others_exec);
    if (geteuid() == 0) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            chown(entry.path().c_str(), 65534, 65534);
        }
        // The iteration above covers what is in the folder but not the folder itself.
        chown(folder_.c_str(), 65534, 65534);
    }
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment_ = {"HOME=" + folder_.string(), "XDG_RUNTIME_DIR=" + runtime.string(), "PATH=/usr/bin:/bin"};
    std::vector<std::string> compositor = environment_;
    // Headless outputs, no input devices and rendering in software: the session needs no graphics
    // card, seat or keyboard.
    compositor.insert(compositor.end(), {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"});
    sway_pid_ = spawn(as_session_user({"sway", "-c", (folder_ / "config").string()}), compositor);
    // Ready once its Wayland socket and its IPC socket are there.
    const bool ready = eventually(
        [&] {
            std::string wayland, ipc;
            for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
                const std::string name = entry.path().filename().string();
                // The socket has a lock file of the same name plus .lock beside it, which must not
                // be taken for it.
                if (name.starts_with("wayland-") && !name.ends_with(".lock")) {
                    wayland = name;
                } else if (name.starts_with("sway-ipc.")) {
                    ipc = entry.path().string();
                }
            }
            if (wayland.empty() || ipc.empty()) {
                return false;
            }
            // Added once, when both names are known. The program and the tools started later find
            // the session through these two entries.
            environment_.push_back("WAYLAND_DISPLAY=" + wayland);
            environment_.push_back("SWAYSOCK=" + ipc);
            return true;
        },
        10s);
    if (!ready) {
        throw std::runtime_error("sway did not start (is the sway package installed?)");
    }
}

SwaySession::~SwaySession() {
    // With a status the program has already been reaped and its id may be another's. Otherwise it
    // goes before the compositor that it is connected to.
    if (program_pid_ > 0 && !status_) {
        kill(program_pid_, SIGKILL);
        waitpid(program_pid_, nullptr, 0);
    }
    stop_child(sway_pid_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void SwaySession::start_program() {
    const std::filesystem::path errors = folder_ / "program.err";
    const int error_fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> environment = environment_;
    // Fixes SDL's choice of driver, so that the program cannot start on another one.
    environment.push_back("SDL_VIDEODRIVER=wayland");
    const std::vector<std::string> sanitizers = sanitizer_options();
    environment.insert(environment.end(), sanitizers.begin(), sanitizers.end());
    program_pid_ = spawn(as_session_user({(folder_ / "program" / "animacoes").string()}), environment, error_fd, "/");
    close(error_fd);
}

std::string SwaySession::run(std::vector<std::string> command) {
    // One file serves the commands in turn and is truncated for each, so two must not run at once.
    const std::filesystem::path output = folder_ / "output";
    const int output_fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = spawn(as_session_user(std::move(command)), environment_, -1, "/", output_fd);
    close(output_fd);
    // The exit status is not passed on: a command that fails, or is killed at the limit, yields
    // what it had written by then, and callers judge that text.
    wait_status(pid, 10s);
    std::ifstream in(output, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The virtual keyboard must exist a moment before its key, or the program never sees the key.
void SwaySession::press(const char* key) { run({"wtype", "-s", "1500", "-k", key}); }

std::string SwaySession::tree() { return run({"swaymsg", "-t", "get_tree"}); }

bool SwaySession::wait_for_tree(const std::string& text) {
    // Runs swaymsg anew at each poll and seeks the text in its output as printed, so spacing and
    // quotes have to match.
    return eventually([&] { return tree().find(text) != std::string::npos; }, 10s);
}

Image SwaySession::capture() {
    // A binary PPM: "P6", width, height, 255, then three bytes a pixel.
    const std::string ppm = run({"grim", "-t", "ppm", "-"});
    std::istringstream in(ppm);
    std::string magic;
    int width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    // A single whitespace byte separates the header from the pixels. It is taken with get because
    // >> would also skip pixel bytes that happen to look like whitespace.
    in.get();
    Image image;
    // A command that printed nothing, or something else, fails here and gives an empty image.
    if (magic != "P6" || most != 255 || width <= 0 || height <= 0) {
        return image;
    }
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    // Guards the reads below against a picture cut short: for 2 by 1 pixels with an 11-byte
    // header, 11 + 6 = 17 bytes are needed.
    if (ppm.size() < start + static_cast<std::size_t>(width) * height * 3) {
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const char* at = ppm.data() + start + 3 * i;
        image.pixels[i] = {static_cast<std::uint8_t>(at[0]), static_cast<std::uint8_t>(at[1]),
                           static_cast<std::uint8_t>(at[2])};
    }
    return image;
}

std::optional<int> SwaySession::wait_for_exit(std::chrono::milliseconds limit) {
    if (!status_) {
        const int status = wait_status(program_pid_, limit);
        // -1 stands for a program that had to be killed at the limit; status_ then stays empty,
        // which callers see as no ending.
        if (status != -1) {
            status_ = status;
        }
    }
    return status_;
}

std::string SwaySession::error_output() const {
    std::ifstream in(folder_ / "program.err");
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace e2e
