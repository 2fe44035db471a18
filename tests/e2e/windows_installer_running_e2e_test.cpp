// The Windows installer and uninstaller under Wine while the program of the install runs, as the
// program from its Start menu shortcut or as Windows' screensaver: silently they refuse with a
// non-zero status and change nothing; by the pages they ask, in the page's language, to close it.
#include "expect.h"
#include "harness.h"
#include "wine.h"
#include "wine_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace e2e;

std::string bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file under the folder by its relative path, with its bytes.
std::map<std::string, std::string> files_of(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).string()] = bytes_of(entry.path());
        }
    }
    return files;
}

// A value of a key as `reg export` writes it ("name"="value", its backslashes and quotes escaped).
std::string registry_value(const std::string& key, const std::string& name) {
    const std::string start = "\"" + name + "\"=\"";
    const std::size_t at = key.find(start);
    std::string value;
    if (at == std::string::npos) {
        return value;
    }
    for (std::size_t i = at + start.size(); i < key.size() && key[i] != '"'; ++i) {
        if (key[i] == '\\' && i + 1 < key.size()) {
            ++i;
        }
        value += key[i];
    }
    return value;
}

// A Windows command line as its words, which Wine joins again the same way: a quoted one whole,
// the rest at their spaces.
std::vector<std::string> command_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// Waits until no uninstaller copy of NSIS's (in %TEMP%\~nsu*.tmp) runs in the prefix, such as the
// one that `Uninstall.exe /S` leaves running as it ends; false past the limit.
bool uninstaller_copies_end(const Wine& wine, std::chrono::milliseconds limit) {
    const std::string prefix = wine.environment().front();
    return eventually(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
                std::ifstream command(entry.path() / "cmdline");
                const std::string words(std::istreambuf_iterator<char>(command), {});
                if (words.find("~nsu") == std::string::npos) {
                    continue;
                }
                std::ifstream environ(entry.path() / "environ");
                for (std::string variable; std::getline(environ, variable, '\0');) {
                    if (variable == prefix) {
                        return false;
                    }
                }
            }
            return true;
        },
        limit);
}

// This build installed silently, for all users or for the current user alone (/CurrentUser):
// where its files, its shortcut and its entry in Settings are.
struct Install {
    Install(const Wine& wine, bool current_user) {
        const std::string uninstall = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\animacoes";
        if (current_user) {
            const std::filesystem::path user = user_folder(wine);
            folder = user / "AppData" / "Local" / "Programs" / "animacoes";
            windows_folder = "C:\\users\\" + user.filename().string() + "\\AppData\\Local\\Programs\\animacoes";
            shortcut = user / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs";
            key = "HKCU" + uninstall;
            setup.emplace_back("/CurrentUser");
        } else {
            folder = wine.drive_c() / "Program Files" / "animacoes";
            windows_folder = "C:\\Program Files\\animacoes";
            shortcut = wine.drive_c() / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs";
            key = "HKLM" + uninstall;
        }
        shortcut /= "Animações.lnk";
    }

    std::filesystem::path folder;
    std::string windows_folder;
    std::filesystem::path shortcut;
    std::string key;
    std::vector<std::string> setup{windows_installer().string(), "/S"};
};

void run_setup(const Wine& wine, const Install& install) { ASSERT_EQ(wine.run(install.setup, 120s), 0); }

// How the program of the install runs: the program itself, from its Start menu shortcut as a click
// there starts it; the screensaver, as Windows starts it (animacoes.scr /s); or the program by
// another name of its folder (a link to it, as a junction or a mapped drive gives on Windows),
// which the process list does not tell from another folder's program but its files in use do.
enum class Started { by_its_shortcut, as_the_screensaver, by_another_path };

struct Running {
    const char* name;
    Started started;
    bool current_user;
};

const Running RUNNING[] = {{"the program", Started::by_its_shortcut, false},
                           {"the screensaver", Started::as_the_screensaver, false},
                           {"the program by another path to its folder", Started::by_another_path, false},
                           {"the screensaver of the current user's install", Started::as_the_screensaver, true}};

// The program of the install, running, until its close button or a key ends it.
class RunningProgram {
public:
    RunningProgram(XServer& server, const Wine& wine, const Install& install, Started started) : server_(server) {
        if (started == Started::by_its_shortcut) {
            program_ = std::make_unique<Program>(server, "wine", wine.environment(),
                                                 std::vector<std::string>{"start", "/unix", install.shortcut.string()});
            shown_ = eventually([&] { return (window_ = find_window_captioned(server, MENU_CAPTION)) != 0; }, 30s);
            return;
        }
        std::vector<std::string> command{install.windows_folder + "\\animacoes.scr", "/s"};
        if (started == Started::by_another_path) {
            std::filesystem::create_directory_symlink(install.folder, wine.drive_c() / "Jogos");
            command = {"C:\\Jogos\\animacoes.exe"};
        }
        program_ = std::make_unique<Program>(server, "wine", wine.environment(), command);
        shown_ = program_->wait_for_window();
    }

    bool shown() const { return shown_; }

    bool end() {
        if (window_ == 0) {
            program_->press("Escape");
            return program_->wait_for_exit(10s) == 0;
        }
        // Its close button: a key would go to the window that Windows holds active, maybe the box.
        request_close_of(server_, window_);
        return eventually([&] { return find_window_captioned(server_, MENU_CAPTION) == 0; }, 10s);
    }

private:
    XServer& server_;
    std::unique_ptr<Program> program_;
    XWindow window_ = 0;
    bool shown_ = false;
};

// What the install is at one moment: its files, its entry in Settings, its shortcut.
struct InstallState {
    std::map<std::string, std::string> files;
    std::string entry;
    bool has_shortcut;

    InstallState(const Wine& wine, const Install& install)
        : files(files_of(install.folder)),
          entry(exported_key(wine, install.key)),
          has_shortcut(std::filesystem::exists(install.shortcut)) {}

    bool operator==(const InstallState&) const = default;
};

// Silently, the uninstaller of either scope refuses while the program or the screensaver runs: the
// registry's QuietUninstallString, which waits for the uninstall, ends with a non-zero status, and
// the uninstaller that NSIS hands the work to (Uninstall.exe /S) refuses too; every file, the entry
// and the shortcut stay. Once the program has ended, the same command removes all of it with
// status 0.
TEST(InstallerWhileTheProgramRuns, ASilentUninstallRefusesWithANonZeroStatusAndLeavesAllThenRemovesAllOnceItEnds) {
    for (const Running& running : RUNNING) {
        SCOPED_TRACE(running.name);
        XServer server;
        Wine wine(server);
        const Install install(wine, running.current_user);
        run_setup(wine, install);
        const InstallState before(wine, install);
        ASSERT_TRUE(before.has_shortcut);
        const std::string quiet = registry_value(before.entry, "QuietUninstallString");
        ASSERT_NE(quiet.find("/S"), std::string::npos) << quiet;

        RunningProgram program(server, wine, install, running.started);
        ASSERT_TRUE(program.shown());
        EXPECT_NE(wine.run(command_words(quiet)), 0) << quiet;
        EXPECT_TRUE(InstallState(wine, install) == before) << "the waiting form changed the install";
        ASSERT_EQ(wine.run({(install.folder / "Uninstall.exe").string(), "/S"}), 0);
        ASSERT_TRUE(uninstaller_copies_end(wine, 60s));
        EXPECT_TRUE(InstallState(wine, install) == before) << "the uninstaller's copy changed the install";

        ASSERT_TRUE(program.end());
        EXPECT_EQ(wine.run(command_words(quiet)), 0) << quiet;
        ASSERT_TRUE(wine.wait_for_its_processes(60s));
        EXPECT_FALSE(std::filesystem::exists(install.folder));
        EXPECT_FALSE(std::filesystem::exists(install.shortcut));
        EXPECT_TRUE(exported_key(wine, install.key).empty());
    }
}

// Windows' language for the prefix's programs, from the Unix locale that Wine reads. Wine names
// files in the locale's character set, and where glibc has no such locale that is ASCII, which
// loses the shortcut's "ç" and "õ": so each locale is built from Debian's sources (localedef) in a
// folder of its own, where LOCPATH leads glibc. Removed when the object goes.
class Locale {
public:
    explicit Locale(const std::string& name) : folder_(own_folder("locale")), name_(name) {
        const std::string source = name.substr(0, name.find('.'));
        if (wait_status(
                spawn({"localedef", "-i", source, "-f", "UTF-8", (folder_ / name).string()}, inherited_environment()),
                60s) != 0) {
            throw std::runtime_error("localedef could not build " + name);
        }
    }
    ~Locale() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

    // The prefix's environment with this locale in it.
    std::vector<std::string> environment(const Wine& wine) const {
        std::vector<std::string> variables = wine.environment();
        variables.push_back("LOCPATH=" + folder_.string());
        variables.push_back("LC_ALL=" + name_);
        return variables;
    }

private:
    std::filesystem::path folder_;
    std::string name_;
};

// The uninstaller's pages in each language, and the box that its Uninstall button brings while the
// program runs: what Windows' locale chooses.
struct PageLanguage {
    const char* locale;
    const char* caption;
    std::string text;
};

std::vector<PageLanguage> page_languages(const std::string& folder) {
    return {
        {"en_US.UTF-8", "Animações Uninstall",
         "Animações is running from " + folder + ". Close it and try again, or cancel to leave everything as it is."},
        {"pt_BR.UTF-8", "Desinstalação do Animações",
         "O Animações está em execução em " + folder +
             ". Feche o programa e tente novamente, ou cancele para deixar tudo como está."},
        {"pt_PT.UTF-8", "Desinstalação de Animações",
         "O Animações está a ser executado a partir de " + folder +
             ". Feche o programa e tente novamente, ou cancele para deixar tudo como está."},
    };
}

// Wine names NSIS's windows with a space after some languages' captions.
XWindow find_page(XServer& server, const std::string& caption) {
    XWindow page = find_window_captioned(server, caption);
    return page != 0 ? page : find_window_captioned(server, caption + " ");
}

// The Retry/Cancel box that Return on the NSIS window of that caption brings, on its last page or
// after its pages: a key that comes before the window is Windows' active one goes nowhere under
// Wine, so Return again while neither the box nor a later page shows.
std::optional<RetryBox> return_until_the_box(XServer& server, const Wine& wine, const std::string& caption) {
    std::optional<RetryBox> box;
    for (int press = 0; press < 10 && !box; ++press) {
        XWindow page = 0;
        if (!eventually([&] { return (page = find_page(server, caption)) != 0; }, 30s)) {
            break;
        }
        press_in(server, page, "Return");
        eventually([&] { return (box = retry_box(wine)).has_value(); }, 3s);
    }
    return box;
}

// By the pages, as Settings starts the uninstaller (its UninstallString): while the program runs,
// the Uninstall button brings a Retry/Cancel box in the page's language that names the program and
// its folder; Cancel ends the uninstaller with everything left, Retry once the program has ended
// removes all of it.
TEST(InstallerWhileTheProgramRuns,
     TheUninstallersPagesAskToCloseTheProgramInTheirLanguageCancelLeavesAllRetryRemovesAll) {
    XServer server;
    Wine wine(server);
    const Install install(wine, false);
    run_setup(wine, install);
    const InstallState before(wine, install);
    const std::vector<std::string> uninstall = command_words(registry_value(before.entry, "UninstallString"));
    RunningProgram program(server, wine, install, Started::by_its_shortcut);
    ASSERT_TRUE(program.shown());

    const std::vector<PageLanguage> languages = page_languages(install.windows_folder);
    for (const PageLanguage& language : languages) {
        SCOPED_TRACE(language.locale);
        const Locale locale(language.locale);
        Program uninstaller(server, "wine", locale.environment(wine), uninstall);
        // The confirmation page: its default button is Uninstall.
        const std::optional<RetryBox> box = return_until_the_box(server, wine, language.caption);
        ASSERT_TRUE(box.has_value()) << "no Retry/Cancel box";
        EXPECT_EQ(box->text, language.text);
        EXPECT_TRUE(box->caption.starts_with(language.caption)) << box->caption;

        const bool last = &language == &languages.back();
        if (!last) {
            click_at(server, box->cancel_x, box->cancel_y);
            EXPECT_TRUE(eventually([&] { return find_page(server, language.caption) == 0; }, 30s))
                << "Cancel left the uninstaller open";
            EXPECT_TRUE(InstallState(wine, install) == before) << "Cancel changed the install";
            continue;
        }
        ASSERT_TRUE(program.end());
        click_at(server, box->retry_x, box->retry_y);
        EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(install.folder); }, 30s))
            << "Retry left the install's folder";
        // The last page's Close, again while the page stays (a key before it is active goes
        // nowhere).
        for (int press = 0; press < 10; ++press) {
            const XWindow page = find_page(server, language.caption);
            if (page == 0) {
                break;
            }
            press_in(server, page, "Return");
            eventually([&] { return find_page(server, language.caption) == 0; }, 3s);
        }
        ASSERT_TRUE(wine.wait_for_its_processes(60s));
        EXPECT_FALSE(std::filesystem::exists(install.shortcut));
        EXPECT_TRUE(exported_key(wine, install.key).empty());
    }
}

// An earlier build installed: the program and the DLLs differ from this build's by bytes that
// Windows ignores at their end (a PE file's overlay), and Settings shows an earlier version.
void stand_in_an_earlier_build(const Wine& wine, const Install& install) {
    for (const char* file : {"animacoes.exe", "animacoes.scr", "SDL2.dll", "SDL2_ttf.dll"}) {
        std::ofstream(install.folder / file, std::ios::binary | std::ios::app) << "an earlier build";
    }
    ASSERT_EQ(wine.run({"reg", "add", install.key, "/v", "DisplayVersion", "/t", "REG_SZ", "/d", "1.0.0", "/f"}), 0);
}

// Silently, an upgrade while the earlier build's program or screensaver runs refuses with a
// non-zero status and leaves the earlier install whole, byte for byte; once the program has ended,
// the same setup gives status 0 and every file is this build's.
TEST(InstallerWhileTheProgramRuns,
     ASilentUpgradeRefusesWithANonZeroStatusAndLeavesTheEarlierInstallWholeThenUpgradesAll) {
    for (const Running& running : RUNNING) {
        SCOPED_TRACE(running.name);
        XServer server;
        Wine wine(server);
        const Install install(wine, running.current_user);
        run_setup(wine, install);
        const std::map<std::string, std::string> this_build = files_of(install.folder);
        stand_in_an_earlier_build(wine, install);
        const InstallState earlier(wine, install);
        ASSERT_NE(earlier.files, this_build);

        RunningProgram program(server, wine, install, running.started);
        ASSERT_TRUE(program.shown());
        EXPECT_NE(wine.run({windows_installer().string(), "/S"}, 120s), 0);
        EXPECT_TRUE(InstallState(wine, install) == earlier) << "a refused upgrade changed the install";

        ASSERT_TRUE(program.end());
        EXPECT_EQ(wine.run({windows_installer().string(), "/S"}, 120s), 0);
        EXPECT_EQ(files_of(install.folder), this_build);
        EXPECT_EQ(registry_value(exported_key(wine, install.key), "DisplayVersion"), ANIMACOES_VERSION);
    }
}

// By the pages, the setup over an earlier build whose program runs asks, at its Install button, to
// close it, naming the program, or where the process list does not tell it, the file in use; Cancel
// ends the setup with the earlier install whole.
TEST(InstallerWhileTheProgramRuns, AnUpgradeByThePagesAsksToCloseTheProgramAndCancelLeavesTheEarlierInstall) {
    XServer server;
    Wine wine(server);
    const Install install(wine, false);
    run_setup(wine, install);
    stand_in_an_earlier_build(wine, install);
    const InstallState earlier(wine, install);
    const Locale locale("en_US.UTF-8");
    for (const Started started : {Started::by_its_shortcut, Started::by_another_path}) {
        SCOPED_TRACE(started == Started::by_its_shortcut ? "its shortcut" : "another path");
        RunningProgram program(server, wine, install, started);
        ASSERT_TRUE(program.shown());
        Program setup(server, "wine", locale.environment(wine), {windows_installer().string()});
        // Welcome, licence, the choice of users, the folder: each page's default button leads on.
        const std::optional<RetryBox> box = return_until_the_box(server, wine, "Animações Setup");
        ASSERT_TRUE(box.has_value()) << "no Retry/Cancel box";
        if (started == Started::by_its_shortcut) {
            EXPECT_EQ(box->text, "Animações is running from " + install.windows_folder +
                                     ". Close it and try again, or cancel to leave everything as it is.");
        } else {
            // Whichever of the files in use it looks at first.
            const std::string folder = install.windows_folder + "\\";
            const std::string in_use =
                " is in use. Close the program that uses it and try again, or cancel to leave everything as it is.";
            ASSERT_TRUE(box->text.starts_with(folder) && box->text.ends_with(in_use) &&
                        box->text.size() > folder.size() + in_use.size())
                << box->text;
            const std::string file = box->text.substr(folder.size(), box->text.size() - folder.size() - in_use.size());
            EXPECT_TRUE(file == "animacoes.exe" || file == "SDL2.dll" || file == "SDL2_ttf.dll" ||
                        file == "freesansbold.ttf")
                << box->text;
        }
        click_at(server, box->cancel_x, box->cancel_y);
        EXPECT_EQ(setup.wait_for_exit(30s), 1);
        EXPECT_TRUE(InstallState(wine, install) == earlier) << "Cancel changed the install";
        ASSERT_TRUE(program.end());
    }
}

}  // namespace
