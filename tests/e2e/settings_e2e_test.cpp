// The screensavers' own settings and daemons, as a user meets them after an install: xscreensaver's
// list and preview, its daemon running the one chosen, and mate-screensaver's entries.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// Empty where it cannot be read, as a file of /proc of a process that ends while it is read: the
// stream's insertion takes the read's failure, which its iterators would throw.
std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The NUL-separated words of a file of /proc; none once its process has ended, as it may while
// it is read (the read then fails with ESRCH).
std::vector<std::string> words_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word, '\0');) {
        words.push_back(word);
    }
    return words;
}

// The arguments of each animacoes running on `display` (the daemon names its screen too, ":N.0"):
// other tests' run beside.
std::vector<std::vector<std::string>> running_programs(const std::string& display) {
    const auto on_display = [&](const std::string& variable) {
        return variable == "DISPLAY=" + display || variable.starts_with("DISPLAY=" + display + ".");
    };
    std::vector<std::vector<std::string>> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::vector<std::string> words = words_of(entry.path() / "cmdline");
        if (!words.empty() && fs::path(words[0]).filename() == "animacoes" &&
            std::ranges::any_of(words_of(entry.path() / "environ"), on_display)) {
            found.push_back(words);
        }
    }
    return found;
}

// The window that a running animacoes was given with --window-id, as xscreensaver's preview runs it.
std::optional<unsigned long> previewed_window(const std::string& display) {
    for (const std::vector<std::string>& words : running_programs(display)) {
        const auto given = std::ranges::find(words, "--window-id");
        if (given != words.end() && given + 1 != words.end()) {
            return std::stoul(*(given + 1), nullptr, 0);
        }
    }
    return std::nullopt;
}

// A user of the test's own, new to the machine, after `cmake --install` into a prefix of the test's
// own: its HOME, and the program on its PATH, as xscreensaver finds its hacks there. As nobody
// where the test runs as root: xscreensaver runs no hack as root.
class NewUser : public testing::Test {
protected:
    void SetUp() override {
        folder = own_folder("settings");
        home = folder / "home";
        fs::create_directories(home);
        const std::string install =
            std::string(CMAKE_COMMAND) + " --install " ANIMACOES_BUILD_DIR " --prefix " + (folder / "prefix").string();
        ASSERT_EQ(std::system((install + " > /dev/null").c_str()), 0) << install;
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        if (geteuid() == 0) {
            chown(home.c_str(), 65534, 65534);
        }
        environment = {"HOME=" + home.string(), "DISPLAY=" + server.display_name(),
                       "PATH=" + (folder / "prefix/bin").string() + ":/usr/bin:/bin", "LANG=C.UTF-8"};
    }
    void TearDown() override {
        for (const pid_t pid : started) {
            stop_child(pid);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs a command as the user and gives its exit status.
    int run_as_user(const std::vector<std::string>& command) {
        return wait_status(spawn(as_unprivileged_user(command), environment), 10s);
    }
    // Starts a command as the user, ended with the test; its stderr in `log`.
    void start_as_user(const std::vector<std::string>& command) {
        const int log = open((folder / "log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        started.push_back(spawn(as_unprivileged_user(command), environment, log, "/"));
        close(log);
    }
    std::string log() const { return read_text(folder / "log"); }
    // Adds lines to the user's ~/.xscreensaver, as its settings write a choice.
    void choose(const std::string& lines) { std::ofstream(home / ".xscreensaver", std::ios::app) << lines; }

    XServer server{Screen{1280, 1024}};
    fs::path folder;
    fs::path home;
    std::vector<std::string> environment;
    std::vector<pid_t> started;
};

// With no ~/.xscreensaver, the one step lists both animations: the settings dialog, which takes
// its list as the daemon does, runs the program in its preview window, where the bodies show;
// the daemon runs the fireworks, the second entry, when they are the one selected.
TEST_F(NewUser, XscreensaversSettingsListThemAfterTheOneStepAndTheirPreviewAndTheDaemonRunThem) {
    ASSERT_FALSE(fs::exists(home / ".xscreensaver"));
    ASSERT_EQ(run_as_user({"animacoes-xscreensaver"}), 0);
    const std::string written = read_text(home / ".xscreensaver");
    EXPECT_NE(written.find("\"Animações\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"Animações: Fogos de Artifício\""), std::string::npos) << written;
    ASSERT_EQ(run_as_user({"animacoes-xscreensaver"}), 0);
    EXPECT_EQ(read_text(home / ".xscreensaver"), written) << "run again, it changed the file";

    // Chosen in the settings: the first of the list, "Animações".
    choose("mode: one\nselected: 0\n");
    start_as_user({"xscreensaver-settings"});
    std::optional<unsigned long> preview;
    ASSERT_TRUE(eventually([&] { return (preview = previewed_window(server.display_name())).has_value(); }, 20s))
        << "the settings never ran the program in a preview" << log();
    EXPECT_TRUE(eventually([&] { return shows_bodies_over(capture_window(server.connection(), *preview)); }, 10s))
        << log();
    EXPECT_EQ(log().find("animacoes:"), std::string::npos) << log();
    stop_child(started.back());
    started.pop_back();

    start_as_user({"xscreensaver", "-no-splash"});
    ASSERT_TRUE(eventually([&] { return run_as_user({"xscreensaver-command", "-select", "2"}) == 0; }, 10s)) << log();
    // Blanked, the daemon takes its own seconds before it starts the program: the picture is
    // waited for from the program's start.
    EXPECT_TRUE(eventually(
        [&] {
            return std::ranges::any_of(running_programs(server.display_name()),
                                       [](const std::vector<std::string>& words) {
                                           return std::ranges::find(words, "fireworks") != words.end();
                                       });
        },
        20s))
        << log();
    EXPECT_TRUE(
        eventually([&] { return shows_fireworks_alone(capture_window(server.connection(), server.root())); }, 15s))
        << log();
}

// With a ~/.xscreensaver of its own, of three hacks and the second chosen, the two entries come
// after its list: its choice still names its hack, and the daemon runs the bodies as the fourth.
TEST_F(NewUser, AnOlderXscreensaverFileKeepsItsListAndChoiceAndGainsTheTwoEntries) {
    const std::string older =
        "timeout:\t0:10:00\nmode:\t\tone\nselected:\t1\nprograms:\t\t\t\t\t      \\\n"
        "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
        "  -\t\t\t\tqix --root\t\t\t\t    \\n\\\n"
        "\t\t\t\tdeco --root\t\t\t\t    \\n\n\nlock:\t\tFalse\n";
    std::ofstream(home / ".xscreensaver") << older;
    ASSERT_EQ(run_as_user({"animacoes-xscreensaver"}), 0);
    const std::string written = read_text(home / ".xscreensaver");
    EXPECT_TRUE(written.starts_with(older.substr(0, older.find("deco --root")))) << written;
    EXPECT_LT(written.find("deco --root"), written.find("\"Animações\"")) << written;
    EXPECT_NE(written.find("lock:\t\tFalse"), std::string::npos) << written;

    start_as_user({"xscreensaver", "-no-splash"});
    ASSERT_TRUE(eventually([&] { return run_as_user({"xscreensaver-command", "-select", "4"}) == 0; }, 10s)) << log();
    EXPECT_TRUE(eventually([&] { return !running_programs(server.display_name()).empty(); }, 20s)) << log();
    EXPECT_TRUE(eventually([&] { return shows_bodies_over(capture_window(server.connection(), server.root())); }, 15s))
        << log();
}

// Runs a shell command, its output dropped; its exit status.
int shell(const std::string& command) {
    const int raw = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The package installed on the machine for the length of a test, as a user installs it, and
// removed after where the test installed it: mate-screensaver runs only the hacks in its own
// folder and in xscreensaver's, /usr/libexec/xscreensaver, where the package's link names the
// program. Installing takes root; an install of the user's own is used as it is. One test at a
// time holds it, so that none removes the package under another.
class InstalledPackage {
public:
    explicit InstalledPackage(const fs::path& folder)
        : lock_(open("/tmp/animacoes-e2e-package.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) {
            return;
        }
        if (shell("dpkg-query -W -f='${Status}' animacoes | grep -q 'install ok installed'") == 0) {
            ready_ = true;
            return;
        }
        if (geteuid() != 0 || shell("cd " ANIMACOES_BUILD_DIR " && " + std::string(CPACK_COMMAND) + " -G DEB -B " +
                                    folder.string()) != 0) {
            return;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".deb") {
                // Another install may hold dpkg's lock for a while.
                ready_ = installed_here_ =
                    eventually([&] { return shell("dpkg -i " + entry.path().string()) == 0; }, 60s);
            }
        }
    }
    ~InstalledPackage() {
        if (installed_here_) {
            eventually([] { return shell("dpkg -r animacoes") == 0; }, 60s);
        }
        if (lock_ >= 0) {
            close(lock_);
        }
    }
    InstalledPackage(const InstalledPackage&) = delete;
    InstalledPackage& operator=(const InstalledPackage&) = delete;

    bool ready() const { return ready_; }

private:
    int lock_;
    bool ready_ = false;
    bool installed_here_ = false;
};

// A descendant of gnome-screensaver as its desktop's session runs it, on a session bus of the
// test's own with settings of its own: each animation's entry chosen alone, then activated.
struct Screensaver {
    // The daemon as it runs in the foreground: mate-screensaver --no-daemon, xfce4-screensaver alone.
    std::vector<std::string> daemon;
    const char* command;
    const char* desktop;
    // Chooses the theme alone in the settings, for the daemon to read as it starts.
    void (*choose)(const std::string& theme, const fs::path& folder, const std::vector<std::string>& environment);
};

// Whether a session bus listens at its socket: its daemon binds it some moments after it starts,
// and a client before then fails at once.
bool accepts_connections(const fs::path& socket_path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_path.string();
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0) {
        return false;
    }
    const bool connected = connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(client);
    return connected;
}

void expect_each_entry_runs(const Screensaver& host) {
    const fs::path folder = own_folder("screensaver");
    InstalledPackage package(folder);
    if (!package.ready()) {
        GTEST_SKIP() << "the package is not installed, and only root may install it";
    }
    XServer server{Screen{1280, 1024}};
    const std::string bus = "unix:path=" + (folder / "bus").string();
    const std::vector<std::string> environment = {"HOME=" + folder.string(),
                                                  "DISPLAY=" + server.display_name(),
                                                  "PATH=/usr/bin:/bin",
                                                  "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                                  std::string("XDG_CURRENT_DESKTOP=") + host.desktop,
                                                  "GSETTINGS_BACKEND=keyfile",
                                                  "DBUS_SESSION_BUS_ADDRESS=" + bus,
                                                  "LANG=C.UTF-8"};
    const pid_t bus_daemon = spawn({"dbus-daemon", "--session", "--nofork", "--address=" + bus}, environment);
    if (!eventually([&] { return accepts_connections(folder / "bus"); }, 10s)) {
        stop_child(bus_daemon);
        FAIL() << "no session bus at " << bus;
    }
    for (const bool fireworks : {false, true}) {
        const std::string theme = fireworks ? "screensavers-animacoes-fireworks" : "screensavers-animacoes";
        host.choose(theme, folder, environment);
        const int log = open((folder / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t daemon = spawn(host.daemon, environment, log);
        close(log);
        EXPECT_TRUE(eventually(
            [&] {
                return wait_status(spawn({host.command, "--activate"}, environment), 5s) == 0;
            },
            10s))
            << theme;
        EXPECT_TRUE(eventually(
            [&] {
                const Image screen = capture_window(server.connection(), server.root());
                return fireworks ? shows_fireworks_alone(screen) : shows_bodies_over(screen);
            },
            15s))
            << host.daemon[0] << ", " << theme << ": " << read_text(folder / "log");
        stop_child(daemon);
    }
    stop_child(bus_daemon);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST(MateScreensaver, RunsEachAnimationFromItsOwnEntryOnceThePackageIsInstalled) {
    expect_each_entry_runs({{"mate-screensaver", "--no-daemon"},
                            "mate-screensaver-command",
                            "MATE",
                            [](const std::string& theme, const fs::path& folder, const std::vector<std::string>&) {
                                fs::create_directories(folder / "config/glib-2.0/settings");
                                std::ofstream(folder / "config/glib-2.0/settings/keyfile")
                                    << "[org/mate/screensaver]\nmode='single'\nthemes=['" << theme
                                    << "']\nlock-enabled=false\n";
                            }});
}

// xfce4-screensaver, mate-screensaver's descendant, reads the same entries; its settings are
// xfconf's, through xfconfd on the session bus. Debian 12 has no xfce4-screensaver.
TEST(XfceScreensaver, RunsEachAnimationFromItsOwnEntryOnceThePackageIsInstalled) {
    if (shell("command -v xfce4-screensaver") != 0) {
        GTEST_SKIP() << "no xfce4-screensaver on this system (Debian 12 has none)";
    }
    expect_each_entry_runs(
        {{"xfce4-screensaver"},
         "xfce4-screensaver-command",
         "XFCE",
         [](const std::string& theme, const fs::path&, const std::vector<std::string>& environment) {
             const std::vector<std::vector<std::string>> settings = {
                 {"-p", "/saver/enabled", "-t", "bool", "-s", "true"},
                 {"-p", "/saver/mode", "-t", "int", "-s", "2"},
                 {"-p", "/lock/enabled", "-t", "bool", "-s", "false"},
                 {"-p", "/saver/themes/list", "-a", "-t", "string", "-s", theme},
             };
             for (const std::vector<std::string>& setting : settings) {
                 std::vector<std::string> command = {"xfconf-query", "-c", "xfce4-screensaver", "-n"};
                 command.insert(command.end(), setting.begin(), setting.end());
                 EXPECT_EQ(wait_status(spawn(command, environment), 10s), 0) << setting[1];
             }
         }});
}

}  // namespace
