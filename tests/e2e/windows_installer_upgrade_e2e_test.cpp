// The Windows installer under Wine over an install already there: /D= in either scope, an upgrade
// where the install is, the two scopes kept apart (silently and by the pages), each uninstaller
// removing its own scope alone, and 1.4.0's layout upgraded and then uninstalled.
#include "expect.h"
#include "harness.h"
#include "wine.h"
#include "wine_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include "platform/x11/property.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

const std::string UNINSTALL_KEY = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\animacoes";
// A folder of the user's choosing, with a letter beyond ASCII (no space: Wine would quote it, and
// NSIS reads /D= unquoted, as Windows' console passes it).
const std::string OWN_FOLDER = "C:\\Jogos\\Animações";

// The setup's pages in a language of Windows' (Wine's, from the locale): the locale, the setup's
// caption, the titles of the pages the tests wait for, and the box that offers the install of the
// other scope, all users' in the default folder, line breaks as spaces.
struct Language {
    const char* locale;
    std::string caption;
    std::string welcome;
    std::string users;
    std::string folder;
    std::string finish;
    std::string offer;
};

const Language ENGLISH{"C.UTF-8",
                       "Animações Setup",
                       "Welcome to Animações Setup",
                       "Choose Users",
                       "Choose Install Location",
                       "Completing Animações Setup",
                       "Animações is already installed for all users, in: C:\\Program Files\\animacoes  Upgrade that "
                       "install? (No: install it for the current user alone as well.)"};

// Where each scope puts the program by default, its shortcut and its entry.
struct Scope {
    const char* name;
    const char* switch_name;
    std::string root;
    std::string default_folder;
    std::filesystem::path programs;
};

Scope all_users(const Wine& wine) {
    return {"all users", "/AllUsers", "HKLM", "C:\\Program Files\\animacoes",
            wine.drive_c() / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs"};
}

Scope current_user(const Wine& wine) {
    const std::filesystem::path user = user_folder(wine);
    return {"the current user", "/CurrentUser", "HKCU",
            "C:\\users\\" + user.filename().string() + "\\AppData\\Local\\Programs\\animacoes",
            user / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs"};
}

// A C: path of the prefix as a Unix path.
std::filesystem::path unix_path(const Wine& wine, const std::string& windows) {
    std::filesystem::path path = wine.drive_c();
    std::istringstream parts(windows.substr(3));
    for (std::string part; std::getline(parts, part, '\\');) {
        path /= part;
    }
    return path;
}

int setup(const Wine& wine, std::vector<std::string> switches) {
    switches.insert(switches.begin(), windows_installer().string());
    return wine.run(switches, 120s);
}

// The uninstaller in a folder, silently; it copies itself away and the copy does the work.
int uninstall(const Wine& wine, const std::string& folder) {
    const int status = wine.run({folder + "\\Uninstall.exe", "/S"});
    EXPECT_TRUE(wine.wait_for_its_processes(60s));
    return status;
}

// A value of a scope's entry, as `reg export` writes it, backslashes unescaped; nullopt without
// the entry or the value.
std::optional<std::string> entry_value(const Wine& wine, const Scope& scope, const std::string& name) {
    const std::string entry = exported_key(wine, scope.root + UNINSTALL_KEY);
    const std::string start = "\"" + name + "\"=\"";
    const std::size_t at = entry.find(start);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::string value;
    for (std::size_t i = at + start.size(); i < entry.size() && entry[i] != '"'; ++i) {
        if (entry[i] == '\\') {
            ++i;
        }
        value += entry[i];
    }
    return value;
}

// A scope's install as the system shows it: its entry's folder, the program in it, its shortcut.
struct Install {
    std::optional<std::string> location;
    bool program;
    bool shortcut;
};

Install install_of(const Wine& wine, const Scope& scope) {
    const std::optional<std::string> location = entry_value(wine, scope, "InstallLocation");
    return {location, location && std::filesystem::exists(unix_path(wine, *location) / "animacoes.exe"),
            std::filesystem::exists(scope.programs / "Animações.lnk")};
}

void expect_installed(const Wine& wine, const Scope& scope, const std::string& folder) {
    SCOPED_TRACE(scope.name);
    const Install install = install_of(wine, scope);
    EXPECT_EQ(install.location, folder);
    EXPECT_TRUE(install.program);
    EXPECT_TRUE(install.shortcut);
    EXPECT_EQ(entry_value(wine, scope, "DisplayVersion"), ANIMACOES_VERSION);
}

void expect_not_installed(const Wine& wine, const Scope& scope) {
    SCOPED_TRACE(scope.name);
    EXPECT_TRUE(exported_key(wine, scope.root + UNINSTALL_KEY).empty());
    EXPECT_FALSE(std::filesystem::exists(scope.programs / "Animações.lnk"));
}

// Every file and folder of the prefix's C: named after the program, and its keys: what an
// uninstall leaves of any release.
std::vector<std::string> leftovers(const Wine& wine) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(wine.drive_c())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("animacoes") || name.starts_with("Animações")) {
            found.push_back(entry.path().string());
        }
    }
    for (const char* root : {"HKLM", "HKCU"}) {
        for (const std::string& key : {std::string(UNINSTALL_KEY), std::string("\\Software\\animacoes developers")}) {
            if (!exported_key(wine, root + key).empty()) {
                found.push_back(root + key);
            }
        }
    }
    return found;
}

// The setup's own window on the server, or the box it shows over it: the shown window nearest the
// top whose caption is the setup's (its pages after the first add a space).
XWindow topmost_setup_window(XServer& server, const std::string& caption) {
    Display* display = server.connection();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XWindow found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return 0;
    }
    for (unsigned int i = count; i > 0 && !found; --i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i - 1], &attributes) && attributes.map_state == IsViewable &&
            platform::x11::x11_text(display, children[i - 1], XInternAtom(display, "_NET_WM_NAME", False),
                                    XInternAtom(display, "UTF8_STRING", False), 4096)
                .starts_with(caption)) {
            found = children[i - 1];
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// The setup by its pages, as a user goes through them with the keyboard.
class SetupPages {
public:
    SetupPages(XServer& server, const Wine& wine, const std::vector<std::string>& switches,
               const Language& language = ENGLISH)
        : server_(server), wine_(wine), language_(language), setup_(start(server, wine, switches, language)) {}

    // What the dialogs say once `text` is among it; empty past the limit.
    std::string wait_for(const std::string& text) {
        std::string texts;
        if (!eventually([&] { return (texts = window_texts(wine_)).find(text) != std::string::npos; }, 30s)) {
            ADD_FAILURE() << "\"" << text << "\" never shown; the dialogs said:\n" << texts;
            return {};
        }
        return texts;
    }

    void press(const char* key, std::initializer_list<const char*> modifiers = {}) {
        const XWindow window = topmost_setup_window(server_, language_.caption);
        ASSERT_NE(window, 0u);
        press_in(server_, window, key, modifiers);
    }

    // The folder that the folder page proposes, once it shows.
    std::string proposed_folder() {
        const std::string texts = wait_for(language_.folder);
        const std::string edit = "\tEdit\t";
        const std::size_t at = texts.find(edit);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no folder on the page:\n" << texts;
            return {};
        }
        return texts.substr(at + edit.size(), texts.find('\n', at) - at - edit.size());
    }

    // Welcome, the licence and the choice of a scope, as they are: to the folder page.
    void to_the_folder_page() {
        wait_for(language_.welcome);
        press("Return");
        wait_for("\tRichEdit20W\t");
        press("Return");
        wait_for(language_.users);
        press("Return");
    }

    // From the folder page: installs, and on the last page leaves the program unstarted.
    void install_and_finish() {
        press("Return");
        wait_for(language_.finish);
        // Its box "Run Animações" (Alt+R), ticked, untick.
        press("r", {"Alt_L"});
        press("Return");
        EXPECT_TRUE(wine_.wait_for_its_processes(60s));
    }

private:
    static Program start(XServer& server, const Wine& wine, const std::vector<std::string>& switches,
                         const Language& language) {
        std::vector<std::string> environment = wine.environment();
        environment.push_back(std::string("LC_ALL=") + language.locale);
        std::vector<std::string> words{windows_installer().string()};
        words.insert(words.end(), switches.begin(), switches.end());
        return Program(server, "wine", environment, words);
    }

    XServer& server_;
    const Wine& wine_;
    const Language& language_;
    Program setup_;
};

// /D= is honoured for either scope, over the default; the next setup, with no folder or scope
// given, upgrades that install where it is: one entry, one copy, one shortcut. Another folder for
// it, or its folder for the other scope, is refused and changes nothing; its uninstall leaves
// nothing.
TEST(InstallerUpgrade, AFolderGivenWithDIsKeptByTheNextSetupInEitherScope) {
    XServer server;
    for (bool for_all_users : {true, false}) {
        Wine wine(server);
        const Scope scope = for_all_users ? all_users(wine) : current_user(wine);
        const Scope other = for_all_users ? current_user(wine) : all_users(wine);
        SCOPED_TRACE(scope.name);
        ASSERT_EQ(setup(wine, {"/S", scope.switch_name, "/D=" + OWN_FOLDER}), 0);
        expect_installed(wine, scope, OWN_FOLDER);
        EXPECT_FALSE(std::filesystem::exists(unix_path(wine, scope.default_folder)));

        ASSERT_EQ(setup(wine, {"/S"}), 0);
        expect_installed(wine, scope, OWN_FOLDER);
        expect_not_installed(wine, other);
        EXPECT_FALSE(std::filesystem::exists(unix_path(wine, scope.default_folder)));
        EXPECT_FALSE(std::filesystem::exists(unix_path(wine, other.default_folder)));

        // Another folder for it, and its folder for the other scope.
        EXPECT_EQ(setup(wine, {"/S", "/D=C:\\Outra"}), 2);
        EXPECT_FALSE(std::filesystem::exists(wine.drive_c() / "Outra"));
        EXPECT_EQ(setup(wine, {"/S", other.switch_name, "/D=" + OWN_FOLDER}), 2);
        expect_installed(wine, scope, OWN_FOLDER);
        expect_not_installed(wine, other);

        EXPECT_EQ(uninstall(wine, OWN_FOLDER), 0);
        EXPECT_EQ(leftovers(wine), std::vector<std::string>{});
    }
}

// By the pages, the folder page proposes the install's own folder, and the upgrade stays there.
TEST(InstallerUpgrade, TheFolderPageProposesTheInstallsFolderAndTheUpgradeStaysThere) {
    XServer server;
    Wine wine(server);
    const Scope scope = all_users(wine);
    ASSERT_EQ(setup(wine, {"/S", "/D=" + OWN_FOLDER}), 0);
    {
        SetupPages pages(server, wine, {});
        pages.to_the_folder_page();
        EXPECT_EQ(pages.proposed_folder(), OWN_FOLDER);
        pages.install_and_finish();
    }
    expect_installed(wine, scope, OWN_FOLDER);
    expect_not_installed(wine, current_user(wine));
    EXPECT_FALSE(std::filesystem::exists(unix_path(wine, scope.default_folder)));
}

// With an install for all users there, choosing the current user on the pages says so and offers
// to upgrade that one: yes upgrades it where it is; no installs for the current user as well.
TEST(InstallerUpgrade, ChoosingTheOtherScopeOnThePagesOffersTheInstallThere) {
    XServer server;
    Wine wine(server);
    const Scope everyone = all_users(wine);
    const Scope user = current_user(wine);
    ASSERT_EQ(setup(wine, {"/S"}), 0);
    for (bool upgrade : {true, false}) {
        SCOPED_TRACE(upgrade ? "yes: upgrade it" : "no: install apart");
        SetupPages pages(server, wine, {"/CurrentUser"});
        pages.to_the_folder_page();
        pages.wait_for(ENGLISH.offer);
        pages.press(upgrade ? "Return" : "n");
        EXPECT_EQ(pages.proposed_folder(), upgrade ? everyone.default_folder : user.default_folder);
        pages.install_and_finish();
        expect_installed(wine, everyone, everyone.default_folder);
        if (upgrade) {
            expect_not_installed(wine, user);
        } else {
            expect_installed(wine, user, user.default_folder);
        }
    }
}

// The box that offers the other scope's install speaks the pages' language: Brazilian or European
// Portuguese, as Windows' language is.
TEST(InstallerUpgrade, TheOtherScopesBoxSpeaksThePagesLanguage) {
    const std::vector<Language> languages{
        {"pt_BR.UTF-8", "Instalação do Animações", "Bem-vindo ao Instalador do Animações", "Escolher Usuários",
         "Escolha o Local da Instalação", "Completando a instalação do Animações",
         "Animações já está instalado para todos os usuários, em: C:\\Program Files\\animacoes  Atualizar essa "
         "instalação? (Não: instalar também só para o usuário atual.)"},
        {"pt_PT.UTF-8", "Instalação de Animações", "Bem vindo ao Assistente de Instalação do Animações",
         "Escolha utilizadores", "Escolha do Local da Instalação", "Concluindo o Assistente de Instalação do Animações",
         "Animações já está instalado para todos os utilizadores, em: C:\\Program Files\\animacoes  Atualizar "
         "essa instalação? (Não: instalar também só para o utilizador atual.)"},
    };
    XServer server;
    for (const Language& language : languages) {
        SCOPED_TRACE(language.locale);
        Wine wine(server);
        ASSERT_EQ(setup(wine, {"/S"}), 0);
        SetupPages pages(server, wine, {"/CurrentUser"}, language);
        pages.to_the_folder_page();
        pages.wait_for(language.offer);
    }
}

// Silently, a scope where the other has an install: named, both are there; not named, the one
// install there is upgraded in its scope, and with one in each the setup refuses and changes
// nothing. Each uninstaller removes its own scope's files, entry and shortcut, never the other's.
TEST(InstallerUpgrade, TwoScopesSilentlyStayApartAndEachUninstallRemovesItsOwn) {
    XServer server;
    for (bool all_users_first : {true, false}) {
        Wine wine(server);
        const Scope first = all_users_first ? all_users(wine) : current_user(wine);
        const Scope second = all_users_first ? current_user(wine) : all_users(wine);
        SCOPED_TRACE(std::string(first.name) + " first");
        ASSERT_EQ(setup(wine, {"/S", first.switch_name}), 0);
        ASSERT_EQ(setup(wine, {"/S"}), 0);
        expect_installed(wine, first, first.default_folder);
        expect_not_installed(wine, second);

        ASSERT_EQ(setup(wine, {"/S", second.switch_name}), 0);
        expect_installed(wine, first, first.default_folder);
        expect_installed(wine, second, second.default_folder);
        EXPECT_EQ(setup(wine, {"/S"}), 2);

        // Each uninstall in turn, the other's install whole after it.
        for (const Scope* removed : {&first, &second}) {
            const Scope& kept = removed == &first ? second : first;
            SCOPED_TRACE(std::string("uninstalling ") + removed->name);
            EXPECT_EQ(uninstall(wine, removed->default_folder), 0);
            expect_not_installed(wine, *removed);
            EXPECT_FALSE(std::filesystem::exists(unix_path(wine, removed->default_folder)));
            expect_installed(wine, kept, kept.default_folder);
            ASSERT_EQ(setup(wine, {"/S", removed->switch_name}), 0);
        }
        EXPECT_EQ(uninstall(wine, first.default_folder), 0);
        EXPECT_EQ(uninstall(wine, second.default_folder), 0);
        EXPECT_EQ(leftovers(wine), std::vector<std::string>{});
    }
}

// 1.4.0's layout, CPack's, as its setup left it for all users (read from that setup under Wine):
// its files, a Start menu folder of its own, its entry without InstallLocation and its key under
// the publisher's. The upgrade takes it over in its folder and leaves nothing of it; the
// uninstall then leaves nothing at all.
TEST(InstallerUpgrade, TheEarlierLayoutIsUpgradedInPlaceAndUninstalledWhole) {
    XServer server;
    Wine wine(server);
    const Scope scope = all_users(wine);
    const std::filesystem::path folder = unix_path(wine, scope.default_folder);
    std::filesystem::create_directories(folder / "licences");
    for (const char* file : {"animacoes.exe", "SDL2.dll", "SDL2_ttf.dll", "freesansbold.ttf", "README.txt",
                             "licences/SDL2.txt", "licences/animacoes.txt"}) {
        std::filesystem::copy_file(wine.unpacked() / file, folder / file);
    }
    std::ofstream(folder / "Uninstall.exe") << "1.4.0's uninstaller";
    const std::filesystem::path menu_folder = scope.programs / "animacoes";
    std::filesystem::create_directories(menu_folder);
    std::ofstream(menu_folder / "animacoes.lnk") << "1.4.0's shortcut";
    std::ofstream(menu_folder / "Uninstall.lnk") << "1.4.0's uninstaller's shortcut";
    const std::string entry = "HKLM" + UNINSTALL_KEY;
    const std::string earlier = "HKLM\\Software\\animacoes developers\\animacoes";
    for (const std::vector<std::string>& value : std::vector<std::vector<std::string>>{
             {entry, "/v", "DisplayName", "/d", "animacoes"},
             {entry, "/v", "DisplayVersion", "/d", "1.4.0"},
             {entry, "/v", "DisplayIcon", "/d", scope.default_folder + "\\animacoes.exe"},
             {entry, "/v", "Publisher", "/d", "animacoes developers"},
             {entry, "/v", "StartMenu", "/d", "animacoes"},
             {entry, "/v", "UninstallString", "/d", "\"" + scope.default_folder + "\\Uninstall.exe\""},
             {entry, "/v", "NoModify", "/d", "1"},
             {entry, "/v", "NoRepair", "/d", "1"},
             {earlier, "/ve", "/d", scope.default_folder},
             {earlier, "/v", "Start Menu Folder", "/d", "animacoes"}}) {
        std::vector<std::string> command{"reg", "add"};
        command.insert(command.end(), value.begin(), value.end());
        command.insert(command.end(), {"/t", "REG_SZ", "/f"});
        ASSERT_EQ(wine.run(command), 0);
    }

    ASSERT_EQ(setup(wine, {"/S"}), 0);
    expect_installed(wine, scope, scope.default_folder);
    expect_not_installed(wine, current_user(wine));
    EXPECT_TRUE(std::filesystem::exists(folder / "animacoes.scr"));
    EXPECT_FALSE(std::filesystem::exists(menu_folder));
    EXPECT_EQ(entry_value(wine, scope, "StartMenu"), std::nullopt);
    EXPECT_TRUE(exported_key(wine, "HKLM\\Software\\animacoes developers").empty());

    EXPECT_EQ(uninstall(wine, scope.default_folder), 0);
    EXPECT_EQ(leftovers(wine), std::vector<std::string>{});
}

}  // namespace
