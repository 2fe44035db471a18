// The program under test in a private X server: started, found, watched and ended.
#include "program.h"

#include "platform/x11/property.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace e2e {
namespace {

// The first shown window below `parent`, depth first, that `wanted` takes: a window manager puts
// a program's window inside a frame of its own, and shows windows of its own too.
Window find_shown(Display* display, Window parent, const std::function<bool(Window)>& wanted) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (wanted(children[i]) && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            found = children[i];
        } else {
            found = find_shown(display, children[i], wanted);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// The shown window that the process `pid` says is its own (_NET_WM_PID).
Window find_shown_window(Display* display, Window parent, pid_t pid) {
    return find_shown(display, parent, [&](Window window) {
        const std::vector<long> owner = platform::x11::x11_cardinals(display, window, "_NET_WM_PID", XA_CARDINAL, 1);
        return !owner.empty() && owner[0] == pid;
    });
}

// ANIMACOES_E2E_WRAPPER, split at spaces, goes before the program (valgrind and its options).
std::vector<std::string> command_line(const std::filesystem::path& executable) {
    std::vector<std::string> words;
    if (const char* wrapper = std::getenv("ANIMACOES_E2E_WRAPPER")) {
        std::istringstream in(wrapper);
        words.assign(std::istream_iterator<std::string>(in), {});
    }
    words.push_back(executable.string());
    return words;
}

}  // namespace

XWindow find_window_captioned(XServer& server, const std::string& caption) {
    Display* display = server.connection();
    return find_shown(display, DefaultRootWindow(display), [&](Window window) {
        return platform::x11::x11_text(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                                       XInternAtom(display, "UTF8_STRING", False), 4096) == caption;
    });
}

Program::Program(std::filesystem::path executable) : Program(x_server(), std::move(executable)) {}

Program::Program(XServer& server, std::filesystem::path executable, const std::vector<std::string>& environment,
                 const std::vector<std::string>& arguments)
    : server_(&server) {
    std::string error_template = (temporary_folder() / "animacoes-e2e-stderr-XXXXXX").string();
    const int error_fd = mkstemp(error_template.data());
    error_file_ = error_template;
    // Far from the build tree, so that nothing is found by way of the working directory.
    std::vector<std::string> variables = program_environment(server.display_name());
    variables.insert(variables.end(), server.environment().begin(), server.environment().end());
    for (const std::string& entry : environment) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(variables, [&](const std::string& variable) { return variable.starts_with(name); });
        variables.push_back(entry);
    }
    std::vector<std::string> words = command_line(executable);
    words.insert(words.end(), arguments.begin(), arguments.end());
    pid_ = spawn(words, variables, error_fd, "/");
    close(error_fd);
}

Program::~Program() {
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
                   return window_ != 0 || !running();
               },
               10s) &&
           window_ != 0;
}

std::string Program::caption() const {
    Display* display = server_->connection();
    return platform::x11::x11_text(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                                   XInternAtom(display, "UTF8_STRING", False), 4096);
}

bool Program::wait_for_caption(const std::string& expected) {
    return eventually([&] { return caption() == expected; }, 5s);
}

bool Program::choose(const char* key, std::initializer_list<const char*> modifiers, const std::string& caption) {
    // A user's key comes once the menu shows: under Wine a key that comes before the window is
    // Windows' active one goes nowhere.
    if (!wait_for_window() || !wait_for_caption("Escolha uma Animação") ||
        !eventually([&] { return find_bands(capture()).size() == 5; }, 10s)) {
        return false;
    }
    press(key, modifiers);
    return wait_for_caption(caption);
}

void Program::signal(int number) { kill(pid_, number); }

Image Program::icon() const {
    // Width, height, then one ARGB pixel a cardinal.
    const std::vector<long> values =
        platform::x11::x11_all_cardinals(server_->connection(), window_, "_NET_WM_ICON", XA_CARDINAL, 1 << 20);
    Image image;
    if (values.size() < 2 || values[0] <= 0 || values[1] <= 0 ||
        values.size() < 2 + static_cast<std::size_t>(values[0] * values[1])) {
        return image;
    }
    image.width = static_cast<int>(values[0]);
    image.height = static_cast<int>(values[1]);
    for (long i = 0; i < values[0] * values[1]; ++i) {
        const auto pixel = static_cast<unsigned long>(values[2 + static_cast<std::size_t>(i)]);
        image.pixels.push_back({static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                static_cast<std::uint8_t>(pixel)});
    }
    return image;
}

Rect Program::client_area() const {
    Display* display = server_->connection();
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display, window_, &attributes) ||
        !XTranslateCoordinates(display, window_, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return {0, 0, 0, 0};
    }
    return {x, y, attributes.width, attributes.height};
}

// The root's child that the pointer is in, as the server finds it for the pointer's events, is
// the window or its frame.
bool Program::under_the_pointer() const {
    Display* display = server_->connection();
    const Window root = DefaultRootWindow(display);
    Window pointer_root = 0, above = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, root, &pointer_root, &above, &root_x, &root_y, &x, &y, &buttons) || above == 0) {
        return false;
    }
    for (Window window = window_; window != 0 && window != root;) {
        if (window == above) {
            return true;
        }
        Window parent = 0, tree_root = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &tree_root, &parent, &children, &count)) {
            return false;
        }
        if (children) {
            XFree(children);
        }
        window = parent;
    }
    return false;
}

Rect Program::frame() const {
    const Rect client = client_area();
    // Left, right, top, bottom.
    const std::vector<long> values =
        platform::x11::x11_cardinals(server_->connection(), window_, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (values.empty()) {
        return client;
    }
    return {client.x - static_cast<int>(values[0]), client.y - static_cast<int>(values[2]),
            client.width + static_cast<int>(values[0] + values[1]),
            client.height + static_cast<int>(values[2] + values[3])};
}

Image Program::capture() const { return capture_window(server_->connection(), window_); }

bool Program::running() {
    if (status_) {
        return false;
    }
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) {
        return true;
    }
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    return false;
}

std::optional<int> Program::wait_for_exit(std::chrono::milliseconds limit) {
    eventually([this] { return !running(); }, limit);
    return status_;
}

long Program::resident_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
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
