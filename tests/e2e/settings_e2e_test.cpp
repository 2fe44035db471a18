// The screensavers' own settings and daemons, as a user meets them after an install: xscreensaver's
// list and preview, its daemon running the one chosen, and mate-screensaver's entries.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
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

// The arguments of each `program` running on `display` (the daemon names its screen too, ":N.0"):
// other tests' run beside.
std::vector<std::vector<std::string>> running_programs(const std::string& display,
                                                       const std::string& program = "animacoes") {
    const auto on_display = [&](const std::string& variable) {
        return variable == "DISPLAY=" + display || variable.starts_with("DISPLAY=" + display + ".");
    };
    std::vector<std::vector<std::string>> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::vector<std::string> words = words_of(entry.path() / "cmdline");
        if (!words.empty() && fs::path(words[0]).filename() == program &&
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
// own: its HOME, and the program and the prefix's folder of hacks on its PATH, as xscreensaver
// finds its hacks there. As nobody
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
                       "PATH=" + (folder / "prefix/bin").string() + ":" +
                           (folder / "prefix/libexec/xscreensaver").string() + ":/usr/bin:/bin",
                       "LANG=C.UTF-8"};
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
    if (geteuid() == 0) {
        chown((home / ".xscreensaver").c_str(), 65534, 65534);
    }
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

// An entry of xscreensaver's list of hacks, as its reader of ~/.xscreensaver takes it.
struct Hack {
    bool enabled;
    std::string name;
    std::string command;
};

// The list as xscreensaver 6 reads the file: lines joined where one ends in a backslash before its
// newline, then the escapes read, and the last "programs:" taken; its entries parted by newlines,
// each with "-" when it is disabled, its visual and its "name" before the command.
std::vector<Hack> hacks_listed(const std::string& text) {
    std::vector<std::string> logical{""};
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        logical.back() += text.substr(at, end - at);
        at = end;
        if (logical.back().size() > 2 && logical.back().ends_with("\\\n")) {
            logical.back().resize(logical.back().size() - 2);
        } else {
            logical.emplace_back();
        }
    }
    const auto trimmed = [](std::string word) {
        word.erase(0, word.find_first_not_of(" \t\r\n"));
        word.erase(word.find_last_not_of(" \t\r\n") + 1);
        return word;
    };
    std::string list;
    for (const std::string& line : logical) {
        std::string read;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\\') {
                read += line[i];
            } else if (++i < line.size()) {
                read += line[i] == 'n' ? '\n' : line[i] == 't' ? '\t' : line[i] == 'r' ? '\r' : line[i];
            }
        }
        read = trimmed(read);
        const std::size_t colon = read.find(':');
        std::string key = read.substr(0, colon);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        if (colon != std::string::npos && key == "programs") {
            list = read.substr(colon + 1);
        }
    }
    std::vector<Hack> hacks;
    std::istringstream entries(list);
    for (std::string entry; std::getline(entries, entry);) {
        entry = trimmed(entry);
        if (entry.empty()) {
            continue;
        }
        Hack hack{entry[0] != '-', "", ""};
        entry = trimmed(entry.substr(hack.enabled ? 0 : 1));
        const std::size_t visual = entry.find_first_of(":\" \t");
        if (visual != std::string::npos && entry[visual] == ':') {
            entry = trimmed(entry.substr(visual + 1));
        }
        if (entry.starts_with('"')) {
            const std::size_t end = entry.find('"', 1);
            hack.name = entry.substr(1, end - 1);
            entry = end == std::string::npos ? "" : trimmed(entry.substr(end + 1));
        }
        std::istringstream words(entry);
        for (std::string word; words >> word;) {
            hack.command += (hack.command.empty() ? "" : " ") + word;
        }
        hacks.push_back(hack);
    }
    return hacks;
}

// The entries of `hacks` that run the program's bodies and its fireworks, in any of its forms.
std::pair<int, int> animations_listed(const std::vector<Hack>& hacks) {
    std::pair<int, int> count{0, 0};
    for (const Hack& hack : hacks) {
        std::istringstream words(hack.command);
        std::string program;
        words >> program;
        program = fs::path(program).filename();
        const bool fireworks =
            program == "animacoes-fireworks" ||
            (program == "animacoes" && (hack.command.find("-animation fireworks") != std::string::npos));
        count.first += program == "animacoes" && !fireworks;
        count.second += fireworks;
    }
    return count;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// Whether every line of `before` is in `after`, byte for byte and in order, but that one of them
// may have gained the backslash that continues it into the entries.
bool keeps_every_line(const std::string& before, const std::string& after) {
    const std::vector<std::string> kept = lines_of(after);
    auto next = kept.begin();
    for (const std::string& line : lines_of(before)) {
        const std::string continued = line.ends_with('\n') ? line.substr(0, line.size() - 1) + "\\\n" : line + "\\\n";
        next = std::find_if(next, kept.end(), [&](const std::string& other) {
            return other == line || other == continued || other == line + "\\";
        });
        if (next == kept.end()) {
            return false;
        }
        ++next;
    }
    return true;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename());
    }
    return names;
}

// The file's bytes, owner and mode, or none.
struct FileState {
    bool exists;
    std::string bytes;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool operator==(const FileState&) const = default;
};

FileState state_of(const fs::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        return {false, "", 0, 0, 0};
    }
    return {true, read_text(file), status.st_uid, status.st_gid, status.st_mode & 07777};
}

struct Output {
    int status;
    std::string out;
    std::string errors;
};

// The package installed, a user new to the machine with a HOME of the test's own (nobody, where
// the test runs as root), and the step run as that user, as the package's README asks.
class PackagedUser : public testing::Test {
protected:
    void SetUp() override {
        folder = own_folder("packaged");
        package.emplace(folder);
        if (!package->ready()) {
            GTEST_SKIP() << "the package is not installed, and only root may install it";
        }
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    void TearDown() override {
        for (const pid_t pid : started) {
            stop_child(pid);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        package.reset();
    }

    // A new HOME of the user's, in the test's folder.
    fs::path new_home(const std::string& name) {
        const fs::path home = folder / name;
        fs::create_directories(home);
        give_to_user(home);
        return home;
    }
    static void give_to_user(const fs::path& path) {
        if (geteuid() == 0) {
            lchown(path.c_str(), 65534, 65534);
        }
    }
    std::vector<std::string> environment_of(const fs::path& home) const {
        return {"HOME=" + home.string(), "DISPLAY=" + server.display_name(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    }

    // A command's status and output, run with `environment`.
    Output run(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
        const int out = open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int errors = open((folder / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int status = wait_status(spawn(command, environment, errors, "/", out), 20s);
        close(out);
        close(errors);
        return {status, read_text(folder / "out"), read_text(folder / "errors")};
    }
    Output step(const fs::path& home, const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> command = {"animacoes-xscreensaver"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return run(as_unprivileged_user(command), environment_of(home));
    }

    // The hack the real daemon runs once the screen is blanked, on `home`; the daemon then ended.
    std::string hack_the_daemon_runs(const fs::path& home) {
        const std::vector<std::string> environment = environment_of(home);
        const int log = open((folder / "daemon.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t daemon = spawn(as_unprivileged_user({"xscreensaver", "-no-splash"}), environment, log, "/");
        close(log);
        std::string hack;
        eventually(
            [&] {
                wait_status(spawn(as_unprivileged_user({"xscreensaver-command", "-activate"}), environment), 5s);
                hack = running_hack();
                return !hack.empty();
            },
            30s);
        stop_child(daemon);
        EXPECT_TRUE(eventually([&] { return running_hack().empty(); }, 10s)) << running_hack();
        return hack;
    }
    // The program that runs in the daemon's window on the test's display, by its name.
    std::string running_hack() const {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::vector<std::string> words = words_of(entry.path() / "cmdline");
            const std::vector<std::string> environment = words_of(entry.path() / "environ");
            const auto has = [&](const std::string& variable) {
                return std::ranges::any_of(environment, [&](const std::string& v) { return v.starts_with(variable); });
            };
            if (!words.empty() && has("XSCREENSAVER_WINDOW=") && has("DISPLAY=" + server.display_name())) {
                const std::string name = fs::path(words[0]).filename();
                if (!name.starts_with("xscreensaver") && name != "sh") {
                    return name;
                }
            }
        }
        return "";
    }

    XServer server{Screen{1280, 1024}};
    fs::path folder;
    std::optional<InstalledPackage> package;
    std::vector<pid_t> started;
};

const char* const HAND_WRITTEN =
    "# My screensaver, \\\n"
    "  set by hand\n"
    "timeout:\t0:05:00\r\n"
    "! caf\xe9 \xff\n"
    "mode: one\n"
    "selected: 2\n"
    "programs:\tmaze -root \\n\\\n"
    "  -\t\tqix -root\\n\\\n"
    "\t\"Deco\"  deco -root\t\t\\n\n"
    "\n"
    "# the end";

// A ~/.xscreensaver of a kind people have, or none.
struct Shape {
    const char* id;
    std::optional<std::string> text;
    // A link into a dotfiles folder, to the file.
    bool linked;
    // One hack chosen, which the daemon runs.
    bool chosen;
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) { return out << shape.id; }

class FilesPeopleHave : public PackagedUser, public testing::WithParamInterface<Shape> {};

// Each file before and after the step and --remove, each run twice: every line the user had kept
// in order, the two entries listed as xscreensaver reads the file, its owner and mode kept, nothing
// left beside it, and the hack chosen before still the one the real daemon runs.
TEST_P(FilesPeopleHave, GainTheTwoEntriesAndNothingElseAndRemoveGivesThemBack) {
    const Shape& shape = GetParam();
    const fs::path home = new_home("home");
    fs::path file = home / ".xscreensaver";
    if (shape.linked) {
        const fs::path dotfiles = home / "dotfiles";
        fs::create_directories(dotfiles);
        give_to_user(dotfiles);
        fs::create_symlink("dotfiles/xscreensaver", file);
        give_to_user(file);
        file = dotfiles / "xscreensaver";
    }
    if (shape.text) {
        std::ofstream(file, std::ios::binary) << *shape.text;
        give_to_user(file);
    }
    const FileState before = state_of(file);
    const std::set<std::string> names = names_in(file.parent_path());
    const std::string chosen = shape.chosen ? hack_the_daemon_runs(home) : "";
    EXPECT_EQ(shape.chosen, !chosen.empty()) << "the daemon ran no hack: " << read_text(folder / "daemon.log");

    const Output added = step(home);
    ASSERT_EQ(added.status, 0) << added.errors;
    EXPECT_EQ(added.errors, "");
    const FileState after = state_of(file);
    EXPECT_TRUE(after.exists);
    EXPECT_TRUE(keeps_every_line(before.bytes, after.bytes)) << after.bytes;
    EXPECT_EQ(animations_listed(hacks_listed(after.bytes)), std::make_pair(1, 1)) << after.bytes;
    if (before.exists) {
        EXPECT_EQ(std::tie(after.owner, after.group, after.mode), std::tie(before.owner, before.group, before.mode));
    } else {
        EXPECT_EQ(after.owner, geteuid() == 0 ? 65534U : geteuid());
        EXPECT_EQ(after.mode, 0644U);
    }
    std::set<std::string> expected_names = names;
    expected_names.insert(file.filename());
    EXPECT_EQ(names_in(file.parent_path()), expected_names);
    if (shape.linked) {
        EXPECT_TRUE(fs::is_symlink(home / ".xscreensaver"));
    }
    if (shape.chosen) {
        EXPECT_EQ(hack_the_daemon_runs(home), chosen) << read_text(folder / "daemon.log");
    }
    EXPECT_EQ(step(home).status, 0);
    EXPECT_EQ(state_of(file), after) << "run again, the step changed the file";

    for (int run = 0; run < 2; ++run) {
        const Output removed = step(home, {"--remove"});
        EXPECT_EQ(removed.status, 0) << removed.errors;
        EXPECT_EQ(state_of(file), before) << "--remove, run " << run + 1;
    }
    EXPECT_EQ(names_in(file.parent_path()), names);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FilesPeopleHave,
    testing::Values(Shape{"WrittenByXscreensaverSettingsWithOneHackChosen",
                          read_text(ANIMACOES_SOURCE_DIR "/tests/e2e/files/xscreensaver-settings-6.06"), false, true},
                    Shape{"HandWrittenWithContinuationsCommentsAndBytesOfNoEncoding", HAND_WRITTEN, false, true},
                    Shape{"WithoutAListAndAHackOfXscreensaversOwnChosen", "mode: one\nselected: 21\nlock: False\n",
                          false, true},
                    Shape{"ListingTheProgramAlreadyWithOneDashAndTheFireworksDisabled",
                          "programs: maze -root \\n\\\n  animacoes -root -fps \\n\\\n"
                          "- \"Fogos\"  animacoes -root -animation fireworks\n",
                          false, false},
                    Shape{"ALinkIntoADotfilesFolder", HAND_WRITTEN, true, true},
                    Shape{"WhoseListEndsInAContinuationAtTheEndOfTheFile",
                          "mode: one\nselected: 1\nprograms: maze -root \\n\\\n  deco -root \\n\\\n", false, true},
                    Shape{"None", std::nullopt, false, false}),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.id); });

// After the step, the settings saved the file their own way, the fireworks' "Show frame rate" on:
// --remove takes out both entries, with the options the settings gave them, and every other line
// stays.
TEST_F(PackagedUser, RemoveTakesOutTheEntriesOnceTheSettingsHaveSavedThemTheirOwnWay) {
    const fs::path home = new_home("saved");
    const std::string saved =
        read_text(ANIMACOES_SOURCE_DIR "/tests/e2e/files/xscreensaver-settings-6.06-saved-after-the-step");
    ASSERT_NE(saved.find("animacoes-fireworks --root --fps"), std::string::npos);
    std::ofstream(home / ".xscreensaver") << saved;
    give_to_user(home / ".xscreensaver");
    const Output removed = step(home, {"--remove"});
    EXPECT_EQ(removed.status, 0) << removed.errors;
    const std::string left = read_text(home / ".xscreensaver");
    EXPECT_TRUE(keeps_every_line(left, saved)) << left;
    EXPECT_EQ(left.find("animacoes"), std::string::npos) << left;
    EXPECT_EQ(hacks_listed(left).size() + 2, hacks_listed(saved).size());
    EXPECT_EQ(lines_of(left).size() + 3, lines_of(saved).size());
}

// Where the step cannot write safely, or would write a file another user's: one line, the status
// 1, and nothing changed or left beside.
TEST_F(PackagedUser, TheStepRefusesWithOneLineAndChangesNothingWhereItCannotWriteSafely) {
    const std::string text = "programs: maze -root\n";
    struct Refusal {
        const char* name;
        const char* said;
        bool as_root;
        // Where the file is another user's, root's: the test runs as root.
        bool others;
        void (*prepare)(const fs::path& home, const std::string& text);
    };
    const Refusal refusals[] = {
        {"run as root with the user's HOME, as sudo -E does", "run animacoes-xscreensaver as nobody, without sudo",
         true, false,
         [](const fs::path& home, const std::string& text) { std::ofstream(home / ".xscreensaver") << text; }},
        {"a read-only file", "read-only", false, false,
         [](const fs::path& home, const std::string& text) {
             std::ofstream(home / ".xscreensaver") << text;
             fs::permissions(home / ".xscreensaver",
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }},
        {"a folder the user may not write", "not a folder you may write in", false, false,
         [](const fs::path& home, const std::string& text) {
             std::ofstream(home / ".xscreensaver") << text;
             fs::permissions(
                 home, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
         }},
        {"a folder in the file's place", "not a regular file", false, false,
         [](const fs::path& home, const std::string&) { fs::create_directory(home / ".xscreensaver"); }},
        {"a link to nothing", "a link to nothing", false, false,
         [](const fs::path& home, const std::string&) {
             fs::create_symlink("dotfiles/xscreensaver", home / ".xscreensaver");
         }},
        {"a file of another user's that the user may write", "root's, not yours", false, true,
         [](const fs::path& home, const std::string& text) {
             std::ofstream(home / ".xscreensaver") << text;
             fs::permissions(home / ".xscreensaver", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                                         ~fs::perms::others_exec);
         }},
    };
    int count = 0;
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        if ((refusal.as_root || refusal.others) && geteuid() != 0) {
            continue;
        }
        const fs::path home = new_home("refused" + std::to_string(++count));
        refusal.prepare(home, text);
        for (const auto& entry : fs::directory_iterator(home)) {
            if (!refusal.others) {
                give_to_user(entry.path());
            }
        }
        const FileState before = state_of(home / ".xscreensaver");
        const std::set<std::string> names = names_in(home);
        for (const char* argument : {"", "--remove"}) {
            std::vector<std::string> command = {"animacoes-xscreensaver"};
            if (*argument) {
                command.emplace_back(argument);
            }
            std::vector<std::string> environment = environment_of(home);
            environment.emplace_back("SUDO_USER=nobody");
            const Output output = run(refusal.as_root ? command : as_unprivileged_user(command), environment);
            EXPECT_EQ(output.status, 1) << argument;
            EXPECT_NE(output.errors.find(refusal.said), std::string::npos) << output.errors;
            EXPECT_EQ(std::ranges::count(output.errors, '\n'), 1) << output.errors;
            EXPECT_EQ(output.out, "");
        }
        EXPECT_EQ(state_of(home / ".xscreensaver"), before);
        EXPECT_EQ(names_in(home), names);
    }
}

// Root's own file, as plain sudo's HOME names it: refused, with no file written for root.
TEST_F(PackagedUser, TheStepRunAsRootInItsOwnHomeSaysToRunItAsTheUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the test runs as a user, not as root";
    }
    const fs::path home = folder / "root-home";
    fs::create_directories(home);
    std::vector<std::string> environment = environment_of(home);
    environment.emplace_back("SUDO_USER=nobody");
    const Output output = run({"animacoes-xscreensaver"}, environment);
    EXPECT_EQ(output.status, 1);
    EXPECT_NE(output.errors.find("root's own"), std::string::npos) << output.errors;
    EXPECT_NE(output.errors.find("as nobody"), std::string::npos) << output.errors;
    EXPECT_TRUE(fs::is_empty(home));
}

// xscreensaver-settings writes the list it read when it opened at its next change, which would drop
// the entries: while that user's is open, the step and --remove are refused.
TEST_F(PackagedUser, TheStepIsRefusedWhileTheUsersXscreensaverSettingsIsOpen) {
    const fs::path home = new_home("open");
    std::ofstream(home / ".xscreensaver") << "mode: one\nselected: 0\n";
    give_to_user(home / ".xscreensaver");
    const FileState before = state_of(home / ".xscreensaver");
    started.push_back(spawn(as_unprivileged_user({"xscreensaver-settings"}), environment_of(home), -1, "/"));
    ASSERT_TRUE(
        eventually([&] { return !running_programs(server.display_name(), "xscreensaver-settings").empty(); }, 20s));
    for (const char* argument : {"", "--remove"}) {
        const Output output = step(home, *argument ? std::vector<std::string>{argument} : std::vector<std::string>{});
        EXPECT_EQ(output.status, 1);
        EXPECT_NE(output.errors.find("close it first"), std::string::npos) << output.errors;
    }
    EXPECT_EQ(state_of(home / ".xscreensaver"), before);
}

// Runs at the same time take turns: each entry listed once.
TEST_F(PackagedUser, RunsAtTheSameTimeListEachEntryOnce) {
    for (const bool existing : {false, true}) {
        const fs::path home = new_home(existing ? "together-file" : "together");
        if (existing) {
            std::ofstream(home / ".xscreensaver") << HAND_WRITTEN;
            give_to_user(home / ".xscreensaver");
        }
        std::vector<pid_t> runs;
        for (int run = 0; run < 6; ++run) {
            runs.push_back(spawn(as_unprivileged_user({"animacoes-xscreensaver"}), environment_of(home)));
        }
        for (const pid_t run : runs) {
            EXPECT_EQ(wait_status(run, 20s), 0);
        }
        const std::string written = read_text(home / ".xscreensaver");
        EXPECT_EQ(animations_listed(hacks_listed(written)), std::make_pair(1, 1)) << written;
        EXPECT_EQ(names_in(home), std::set<std::string>{".xscreensaver"});
    }
}

// The fireworks' entry is a hack of its own, which the settings describe from its own XML: its
// program, the first word of its command, names the description, which takes every other word;
// chosen, the dialog's preview runs the fireworks.
TEST_F(PackagedUser, XscreensaversSettingsShowTheFireworksEntryAsTheFireworks) {
    const fs::path home = new_home("fireworks");
    ASSERT_EQ(step(home).status, 0);
    const std::vector<Hack> hacks = hacks_listed(read_text(home / ".xscreensaver"));
    const auto fireworks = std::ranges::find(hacks, std::string("Animações: Fogos de Artifício"), &Hack::name);
    ASSERT_NE(fireworks, hacks.end());
    std::istringstream words(fireworks->command);
    std::string program;
    std::string argument;
    words >> program >> argument;
    const std::string description = read_text("/usr/share/xscreensaver/config/" + program + ".xml");
    EXPECT_NE(description.find("<screensaver name=\"" + program + "\" _label=\"Animações: Fogos de Artifício\">"),
              std::string::npos)
        << description;
    EXPECT_NE(description.find("<command arg=\"" + argument + "\"/>"), std::string::npos) << description;
    EXPECT_FALSE(words >> argument) << fireworks->command;

    std::ofstream(home / ".xscreensaver", std::ios::app)
        << "mode: one\nselected: " << fireworks - hacks.begin() << "\n";
    const int log = open((folder / "settings.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    started.push_back(spawn(as_unprivileged_user({"xscreensaver-settings"}), environment_of(home), log, "/"));
    close(log);
    std::optional<unsigned long> preview;
    ASSERT_TRUE(eventually([&] { return (preview = previewed_window(server.display_name())).has_value(); }, 20s))
        << read_text(folder / "settings.log");
    EXPECT_TRUE(eventually(
        [&] {
            return std::ranges::any_of(running_programs(server.display_name()),
                                       [](const std::vector<std::string>& words) {
                                           return std::ranges::find(words, "fireworks") != words.end();
                                       });
        },
        10s));
    EXPECT_TRUE(eventually([&] { return shows_fireworks_alone(capture_window(server.connection(), *preview)); }, 10s))
        << read_text(folder / "settings.log");
}

// The settings match each option of a description against one word of the entry's command: an
// option of two words would never be found again, and a save from its panel would drop it. So
// each animation is a hack of its own, and neither offers the other.
TEST_F(PackagedUser, EachDescriptionsOptionsAreOneWordAndOfferItsOwnAnimationAlone) {
    const std::regex option(R"re(\barg(-set|-unset)?="([^"]*)")re");
    for (const char* program : {"animacoes", "animacoes-fireworks"}) {
        const std::string description =
            read_text(fs::path("/usr/share/xscreensaver/config") / (std::string(program) + ".xml"));
        int options = 0;
        for (auto match = std::sregex_iterator(description.begin(), description.end(), option);
             match != std::sregex_iterator(); ++match, ++options) {
            EXPECT_EQ((*match)[2].str().find(' '), std::string::npos) << program << ": " << match->str();
        }
        EXPECT_GE(options, 2) << description;
        EXPECT_EQ(description.find("--animation"), std::string::npos) << description;
    }
}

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
