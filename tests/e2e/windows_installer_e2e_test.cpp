// The Windows installer under Wine: for all users and for the current user, silently, its shortcut,
// its entry in Settings and its uninstaller; its version information and its manifest.
#include "expect.h"
#include "harness.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace e2e;

// Where each choice of the installer puts the program, its shortcut and its entry in Settings.
struct InstallChoice {
    const char* name;
    std::vector<std::string> switches;
    std::filesystem::path folder;
    std::filesystem::path programs;
    std::string key;
    std::string location;
};

std::vector<InstallChoice> install_choices(const Wine& wine) {
    const std::filesystem::path user = user_folder(wine);
    const std::string uninstall = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\animacoes";
    return {
        {"all users",
         {"/S"},
         wine.drive_c() / "Program Files" / "animacoes",
         wine.drive_c() / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs",
         "HKLM" + uninstall,
         "C:\\\\Program Files\\\\animacoes"},
        {"the current user",
         {"/S", "/CurrentUser"},
         user / "AppData" / "Local" / "Programs" / "animacoes",
         user / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs",
         "HKCU" + uninstall,
         "C:\\\\users\\\\" + user.filename().string() + "\\\\AppData\\\\Local\\\\Programs\\\\animacoes"},
    };
}

// For all users (the default) and for the current user alone (/CurrentUser): the files, one Start
// menu shortcut that starts the program as Windows' shell starts it, the program in Settings' list
// under its name with its publisher, version, size, icon and folder; the silent uninstaller finds
// which choice installed it and removes all of it.
TEST(Installer, EitherChoiceInstallsSilentlyItsShortcutStartsTheProgramAndTheUninstallLeavesNothingBehind) {
    XServer server;
    Wine wine(server);
    for (const InstallChoice& choice : install_choices(wine)) {
        SCOPED_TRACE(choice.name);
        std::vector<std::string> command{windows_installer().string()};
        command.insert(command.end(), choice.switches.begin(), choice.switches.end());
        ASSERT_EQ(wine.run(command, 120s), 0);
        for (const char* file : {"animacoes.exe", "animacoes.scr", "SDL2.dll", "SDL2_ttf.dll", "freesansbold.ttf",
                                 "Uninstall.exe", "licences/SDL2.txt"}) {
            EXPECT_TRUE(std::filesystem::exists(choice.folder / file)) << file;
        }
        const std::filesystem::path shortcut = choice.programs / "Animações.lnk";
        EXPECT_TRUE(std::filesystem::exists(shortcut));
        EXPECT_FALSE(std::filesystem::exists(choice.programs / "animacoes"));

        const std::string entry = exported_key(wine, choice.key);
        for (const std::string& value :
             {std::string("\"DisplayName\"=\"Animações\""), std::string("\"Publisher\"=\"animacoes developers\""),
              "\"DisplayVersion\"=\"" + std::string(ANIMACOES_VERSION) + "\"",
              "\"InstallLocation\"=\"" + choice.location + "\"",
              "\"DisplayIcon\"=\"" + choice.location + "\\\\animacoes.exe\"",
              std::string("\"EstimatedSize\"=dword:")}) {
            EXPECT_NE(entry.find(value), std::string::npos) << value << " not in\n" << entry;
        }

        {
            // Windows' shell opens the shortcut (ShellExecute), as a click in the Start menu does.
            Program shell(server, "wine", wine.environment(), {"start", "/unix", shortcut.string()});
            XWindow window = 0;
            ASSERT_TRUE(eventually([&] { return (window = find_window_captioned(server, MENU_CAPTION)) != 0; }, 30s))
                << "the shortcut started nothing";
            press_in(server, window, "Escape");
            EXPECT_TRUE(eventually([&] { return find_window_captioned(server, MENU_CAPTION) == 0; }, 10s));
        }

        // The uninstaller copies itself away and ends at once; the copy removes everything.
        ASSERT_EQ(wine.run({(choice.folder / "Uninstall.exe").string(), "/S"}), 0);
        ASSERT_TRUE(wine.wait_for_its_processes(60s));
        EXPECT_FALSE(std::filesystem::exists(choice.folder));
        EXPECT_FALSE(std::filesystem::exists(shortcut));
        EXPECT_TRUE(exported_key(wine, choice.key).empty());
    }
}

// The installer's version information and its manifest: DPI aware, so that Windows draws its pages
// sharp at 150 % and 200 %, and no administrator's rights asked of a user who has none.
TEST(Installer, SetupExeCarriesItsVersionAndADpiAwareManifest) {
    std::ifstream in(windows_installer(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    auto utf16 = [](const std::string& text) {
        std::string wide;
        for (char c : text) {
            wide += c;
            wide += '\0';
        }
        return wide;
    };
    const std::size_t version = bytes.find(utf16("ProductVersion"));
    ASSERT_NE(version, std::string::npos);
    EXPECT_NE(bytes.find(utf16(ANIMACOES_VERSION), version), std::string::npos);
    EXPECT_NE(bytes.find(utf16("FileVersion")), std::string::npos);
    EXPECT_NE(bytes.find(">true</dpiAware>"), std::string::npos);
    EXPECT_NE(bytes.find("level=\"highestAvailable\""), std::string::npos);
}

}  // namespace
