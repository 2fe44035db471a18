// The Windows program under Wine: the zip's files unpacked, and a Wine prefix of the test's own.
#include "wine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {
namespace {

// Quiet, and without the .NET and HTML engines that Wine would offer to download.
const std::vector<std::string> WINE_SETTINGS = {"WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};

// The full environment for a command that is spawned directly: the display's variables first, then
// the prefix and Wine's settings. Wine::environment() gives only the last two, for Program, which
// is handed the server itself.
std::vector<std::string> with_prefix(const XServer& server, const std::filesystem::path& prefix) {
    std::vector<std::string> variables = program_environment(server.display_name());
    variables.push_back("WINEPREFIX=" + prefix.string());
    variables.insert(variables.end(), WINE_SETTINGS.begin(), WINE_SETTINGS.end());
    return variables;
}

// Blocks until the command ends or the limit passes. Callers take 0 for success, so a command that
// runs past its limit (-1) counts as failed.
int run_to_end(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               std::chrono::milliseconds limit) {
    return wait_status(spawn(command, environment), limit);
}

// The prefix that each test copies, made once for the build: wineboot takes about ten seconds, a
// copy a fraction of one. Its wineserver is ended before anyone copies it.
std::filesystem::path template_prefix(const XServer& server) {
    const std::filesystem::path prefix = windows_build() / "wine-prefix";
    const std::filesystem::path made = windows_build() / "wine-prefix.made";
    // The lock is a file of its own because the prefix folder is removed and remade while it is
    // held. O_CLOEXEC matters: a wineserver that inherited the descriptor would keep the flock
    // after this process closed its own.
    const int lock = open((windows_build() / "wine-prefix.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        throw std::runtime_error("cannot lock the Wine prefix's template");
    }
    // The marker, not the folder, says that the template is complete. A run broken off halfway
    // leaves a folder without a marker, and the next caller, once it has the lock, removes it and
    // starts again.
    if (!std::filesystem::exists(made)) {
        std::filesystem::remove_all(prefix);
        const std::vector<std::string> environment = with_prefix(server, prefix);
        const int booted = run_to_end({"wineboot", "-i"}, environment, 120s);
        // Run even when wineboot failed. With -w it returns once the prefix's wineserver has
        // exited, and the server saves the registry to the prefix's files as it goes, so a copy
        // made earlier could lack keys.
        const int ended = run_to_end({"wineserver", "-w"}, environment, 60s);
        if (booted != 0 || ended != 0) {
            close(lock);
            throw std::runtime_error("wineboot -i failed");
        }
        // Only the marker's existence is tested, so it stays empty. It has to come last, after
        // both commands succeeded.
        close(open(made.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    // Closing the descriptor gives up the lock. Tests may then copy the template side by side,
    // since nothing here changes it once the marker exists.
    close(lock);
    return prefix;
}

}  // namespace

std::filesystem::path windows_build() {
    const char* folder = std::getenv("ANIMACOES_WINDOWS_BUILD");
    if (!folder) {
        throw std::runtime_error("ANIMACOES_WINDOWS_BUILD names no folder: run make test-windows");
    }
    return folder;
}

std::filesystem::path windows_installer() {
    return windows_build() / (std::string("animacoes-") + ANIMACOES_VERSION + "-setup.exe");
}

// Wine maps Z: to the Unix root by default, so the path has to be absolute: /tmp/a/b.scr becomes
// Z:\tmp\a\b.scr.
std::string windows_path(const std::filesystem::path& path) {
    std::string named = "Z:" + path.string();
    std::ranges::replace(named, '/', '\\');
    return named;
}

Wine::Wine(XServer& server) : server_(&server), prefix_(own_folder("wine")), folder_(own_folder("zip")) {
    // Symlinks must be copied as links: a prefix's dosdevices folder holds c:, a relative link to
    // its drive_c, and z:, a link to the Unix root. Followed, z: would pull in the whole file
    // system; kept, c: leads to the copy's own drive.
    std::filesystem::copy(template_prefix(server), prefix_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks |
                              std::filesystem::copy_options::overwrite_existing);
    const std::string name = std::string("animacoes-") + ANIMACOES_VERSION + "-windows-x64";
    const std::filesystem::path zip = windows_build() / (name + ".zip");
    // CMake's tar reads zips too, so the tests need no unzip program. It unpacks into its working
    // folder, here folder_, and the zip is expected to hold one folder with its own name, which
    // becomes unpacked_.
    if (wait_status(
            spawn({CMAKE_COMMAND, "-E", "tar", "xf", zip.string()}, inherited_environment(), -1, folder_.c_str()),
            60s) != 0) {
        throw std::runtime_error("cannot unpack " + zip.string());
    }
    unpacked_ = folder_ / name;
}

// The wineserver goes first, and the prefix's programs with it, so that nothing still writes to
// the folders while they are removed. WINEPREFIX picks the server, which leaves other tests'
// prefixes running. The error_code overloads keep a failed removal from throwing out of the
// destructor.
Wine::~Wine() {
    run_to_end({"wineserver", "-k"}, environment(), 30s);
    std::error_code ignored;
    std::filesystem::remove_all(prefix_, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> Wine::environment() const {
    std::vector<std::string> variables{"WINEPREFIX=" + prefix_.string()};
    variables.insert(variables.end(), WINE_SETTINGS.begin(), WINE_SETTINGS.end());
    return variables;
}

Program Wine::start(const std::filesystem::path& executable, const std::vector<std::string>& arguments) const {
    std::vector<std::string> words{executable.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return Program(*server_, "wine", environment(), words);
}

// With /wait, `start` stays until the program ends, so the returned Program lasts as long as what
// it started. With /unix it takes the executable by its Unix path.
Program Wine::start_from_the_desktop(const std::filesystem::path& executable,
                                     const std::vector<std::string>& arguments) const {
    std::vector<std::string> words{"start", "/wait", "/unix", executable.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return Program(*server_, "wine", environment(), words);
}

// Output goes to files, not pipes: a program that writes a lot cannot block on a full pipe while
// the test only waits for its end. O_TRUNC drops what an earlier call left in the same two files.
Wine::Answer Wine::answer(const std::filesystem::path& executable, const std::vector<std::string>& arguments) const {
    const std::filesystem::path output = folder_ / "stdout";
    const std::filesystem::path errors = folder_ / "stderr";
    const int output_fd = open(output.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    const int error_fd = open(errors.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    std::vector<std::string> words{"wine", executable.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const pid_t pid = spawn(words, with_prefix(*server_, prefix_), error_fd, nullptr, output_fd);
    close(output_fd);
    close(error_fd);
    const int status = wait_status(pid, 60s);
    // Reads the file whole, spaces and newlines included. It is called only after the wait, when a
    // program that has ended has written everything.
    auto text = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {status, text(output), text(errors)};
}

int Wine::run(const std::vector<std::string>& command, std::chrono::milliseconds limit) const {
    std::vector<std::string> words{"wine"};
    words.insert(words.end(), command.begin(), command.end());
    return run_to_end(words, with_prefix(*server_, prefix_), limit);
}

bool Wine::wait_for_its_processes(std::chrono::milliseconds limit) const {
    return run_to_end({"wineserver", "-w"}, with_prefix(*server_, prefix_), limit) == 0;
}

// Tests may run side by side, each with a wineserver of the same name, so the name alone is not
// enough: the process must also have this prefix in its environment.
pid_t Wine::server_pid() const {
    const std::string ours = "WINEPREFIX=" + prefix_.string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        // Entries of /proc that are no process have no comm, so the read fails and they are passed
        // over, as is a process that ended meanwhile.
        if (!std::getline(comm, name) || name != "wineserver") {
            continue;
        }
        // The environment's variables, each ended by a NUL.
        std::ifstream environ(entry.path() / "environ");
        for (std::string variable; std::getline(environ, variable, '\0');) {
            // The whole variable is compared, so a prefix ending in wine1 does not match one
            // ending in wine10.
            if (variable == ours) {
                return static_cast<pid_t>(std::stol(entry.path().filename().string()));
            }
        }
    }
    return -1;
}

// LogPixels is given in dots per inch: 144 sets 150 %. /f overwrites a value already there without
// asking, since nobody is there to answer.
void Wine::set_dpi(int dpi) const {
    const int status = run({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                            std::to_string(dpi), "/f"});
    if (status != 0) {
        throw std::runtime_error("reg add LogPixels failed");
    }
}

// Takes the first folder that is not Public, so it relies on the prefix having a single user of
// its own; the path is empty when there is none.
std::filesystem::path user_folder(const Wine& wine) {
    for (const auto& entry : std::filesystem::directory_iterator(wine.drive_c() / "users")) {
        if (entry.path().filename() != "Public") {
            return entry.path();
        }
    }
    return {};
}

std::string exported_key(const Wine& wine, const std::string& key) {
    const std::filesystem::path file = wine.unpacked() / "key.reg";
    std::filesystem::remove(file);
    if (wine.run({"reg", "export", key, "Z:" + file.string(), "/y"}) != 0) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::string text;
    // Starts at 2 to skip the byte order mark, then joins two bytes at a time, the low one first.
    // The casts to unsigned char keep a byte such as 0xE9 from being sign-extended over the upper
    // bits.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) |
                          static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        // One byte below 0x80, two below 0x800, else three: E9 00 is 0x00E9 and becomes C3 A9; AC
        // 20 is 0x20AC and becomes E2 82 AC.
        if (unit < 0x80) {
            text += static_cast<char>(unit);
        } else if (unit < 0x800) {
            text += static_cast<char>(0xC0 | unit >> 6);
            text += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | unit >> 12);
            text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return text;
}

}  // namespace e2e
