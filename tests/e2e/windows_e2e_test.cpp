// The Windows program under Wine as a user meets it from the zip, each test in a private Xvfb and
// Wine prefix: its window, its screens, its endings, its message boxes and its console.
#include "expect.h"
#include "harness.h"
#include "windows_resources.h"
#include "wine.h"
#include "wine_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace e2e;

// The window takes the scene's own size where the screen holds it with Windows' frame around it.
TEST(Windows, TheMenuShowsItsFiveLinesCentredAndEndsOnEscape) {
    XServer server({2560, 1440, 24, false, 0});
    Wine wine(server);
    Program program = wine.start(wine.program());
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    ASSERT_TRUE(program.wait_for_caption(MENU_CAPTION)) << program.caption();
    expect_five_white_lines_centred(program);
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Windows, OneShowsTheBodiesDriftingAndTwoTheFireworksRisingEachUntilEscape) {
    XServer server;
    Wine wine(server);
    {
        Program program = wine.start(wine.program());
        ASSERT_TRUE(program.choose("1", {}, BODIES_CAPTION)) << program.caption() << program.error_output();
        expect_about_a_thousand_grey_discs_drifting_slowly(program);
        EXPECT_TRUE(ends_on_escape(program));
    }
    Program program = wine.start(wine.program());
    ASSERT_TRUE(program.choose("2", {}, FIREWORKS_CAPTION)) << program.caption() << program.error_output();
    expect_discs_of_the_fireworks_colours_rising(program);
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Windows, TheCloseRequestEndsEachScreenWithStatusZero) {
    XServer server;
    Wine wine(server);
    for (const char* key : {static_cast<const char*>(nullptr), "1", "2"}) {
        Program program = wine.start(wine.program());
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        if (key) {
            ASSERT_TRUE(program.choose(key, {}, key == std::string("1") ? BODIES_CAPTION : FIREWORKS_CAPTION)) << key;
        }
        program.request_close();
        EXPECT_EQ(program.wait_for_exit(10s), 0) << (key ? key : "the menu") << ": " << program.error_output();
    }
}

TEST(Windows, OnADesktopWithAPanelTheWindowFitsAboveIt) {
    XServer server({scene::WIDTH, scene::HEIGHT, 24, true, 48});
    Wine wine(server);
    Program program = wine.start(wine.program());
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    ASSERT_TRUE(program.wait_for_caption(MENU_CAPTION)) << program.caption();
    const Rect work_area = server.work_area();
    ASSERT_EQ(work_area.height, scene::HEIGHT - 48);
    // Wine leaves the decoration to the window manager and gives the program no borders to fit
    // with, so the title bar takes its height from the client area: the frame fits, the client
    // area is not of the scene's shape, and the scene is drawn centred in it.
    EXPECT_TRUE(eventually([&] { return work_area.contains(program.frame()); }, 5s)) << program.frame();
    EXPECT_TRUE(ends_on_escape(program));
}

// On Wine's own desktop: under openbox, Wine now and then leaves a window that went full screen
// at its old size in the screen's corner, whatever the program asked.
TEST(Windows, F11FillsTheScreenAndGivesTheWindowItsSizeBack) {
    XServer server({2560, 1440, 24, false, 0});
    Wine wine(server);
    Program program = wine.start(wine.program());
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    ASSERT_TRUE(program.wait_for_caption(MENU_CAPTION)) << program.caption();
    const Rect windowed = program.client_area();
    EXPECT_EQ(windowed.width, scene::WIDTH);
    auto client_is = [&](int width, int height) {
        return eventually(
            [&] {
                const Rect client = program.client_area();
                return client.width == width && client.height == height;
            },
            5s);
    };
    program.press("F11");
    EXPECT_TRUE(client_is(2560, 1440));
    // Wine shows the new size a moment before the program's first frame at it.
    EXPECT_TRUE(lines_at_their_points(menu_at_its_size(program)));
    program.press("F11");
    EXPECT_TRUE(client_is(windowed.width, windowed.height));
    EXPECT_TRUE(ends_on_escape(program));
}

// On a console the line is English, as on Linux; from the desktop the box says it (below).
TEST(Windows, WithoutItsFontTheProgramSaysSoOnStderrFromAConsoleAndEndsWithOne) {
    XServer server;
    Wine wine(server);
    std::filesystem::remove(wine.unpacked() / "freesansbold.ttf");
    // Beside the program alone: the build tree's data folder is no place of a Windows install.
    const std::string looked_in = windows_path(wine.unpacked() / "freesansbold.ttf") + " (not found)";
    Program program = wine.start(wine.program());
    EXPECT_EQ(program.wait_for_exit(30s), 1);
    EXPECT_NE(program.error_output().find("animacoes: cannot open the font: " + looked_in), std::string::npos)
        << program.error_output();
    EXPECT_EQ(program.error_output().find("data\\"), std::string::npos) << program.error_output();
}

// Started as Explorer starts it, the program has no console to write to: each of its words is one
// box titled as the Start menu names the program, in the menu's Portuguese, over no window of the
// program's; --help's paragraphs are one line each, which the box wraps. The help tells Windows'
// forms, none of X's or of POSIX signals.
TEST(Windows, FromTheDesktopEachMessageIsOneBoxTitledAnimacoesInPortuguese) {
    XServer server;
    Wine wine(server);
    struct Case {
        bool screensaver;
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> told;
    };
    const std::string font = windows_path(wine.unpacked() / "freesansbold.ttf");
    const Case cases[] = {
        {false,
         {"--help"},
         0,
         {"Uso:\nanimacoes [--help | --version]\n", "\nanimacoes.scr [/s | /p HWND | /c]\n",
          "\nTeclas: 1 astros celestes, 2 fogos de artifício, Esc sai, F11 tela cheia.\n",
          "\nComo proteção de tela, animacoes.scr: /s mostra os astros celestes na tela inteira até uma tecla, um "
          "botão ou um movimento do mouse; /p HWND os desenha dentro dessa janela; /c, ou nenhum argumento, diz "
          "que não há nada a configurar."}},
        {false, {"--version"}, 0, {std::string("Animações, versão ") + ANIMACOES_VERSION}},
        {false, {"--bogus"}, 2, {"Argumento desconhecido: \"--bogus\"\n\nUso:\n", "F11 tela cheia"}},
        {false, {"--animation", "stars"}, 2, {"\"stars\" não é uma animação: celestial-bodies ou fireworks"}},
        {true, {"/c"}, 0, {"Não há nada a configurar: como proteção de tela, o programa mostra os astros celestes."}},
        {true, {"/x"}, 2, {"Argumento desconhecido: \"/x\"\n\nUso:\n", "animacoes.scr [/s | /p HWND | /c]"}},
        // Last: the font goes for good. It is looked for before any window is made.
        {false, {}, 1, {"Não foi possível abrir a fonte: " + font + " (não encontrado)"}},
    };
    for (const Case& asked : cases) {
        SCOPED_TRACE(asked.arguments.empty() ? "without its font" : asked.arguments.front());
        if (asked.status == 1) {
            std::filesystem::remove(wine.unpacked() / "freesansbold.ttf");
        }
        Program program =
            wine.start_from_the_desktop(asked.screensaver ? wine.screensaver() : wine.program(), asked.arguments);
        std::optional<MessageBoxWords> box;
        ASSERT_TRUE(eventually([&] { return (box = message_box(wine)) && !box->text.empty(); }, 30s))
            << "no message box";
        EXPECT_EQ(box->title, "Animações");
        for (const std::string& words : asked.told) {
            EXPECT_NE(box->text.find(words), std::string::npos) << words << " not in\n" << box->text;
        }
        for (const char* not_here :
             {"animacoes:", "Usage", "try --help", "--root", "XSCREENSAVER_WINDOW", "SIGTERM", "data\\"}) {
            EXPECT_EQ(box->text.find(not_here), std::string::npos) << not_here << " in\n" << box->text;
        }
        EXPECT_EQ(find_window_captioned(server, MENU_CAPTION), 0u) << "a window stands behind the box";
        const XWindow shown = find_window_captioned(server, "Animações");
        EXPECT_NE(shown, 0u) << "no box captioned so on the X server";
        press_in(server, shown, "Return");
        EXPECT_EQ(program.wait_for_exit(30s), asked.status);
    }
}

// A screen that holds twice the scene with Windows' frame at 192 dpi around it.
TEST(Windows, At192DpiTheWindowTakesTwiceTheSceneAndTheTextIsTwiceAsTall) {
    XServer server({4096, 2304, 24, false, 0});
    Wine wine(server);
    int at_96 = 0;
    {
        Program program = wine.start(wine.program());
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        at_96 = tallest_line(program);
        EXPECT_EQ(program.client_area().width, scene::WIDTH);
        EXPECT_TRUE(ends_on_escape(program));
    }
    ASSERT_GT(at_96, 0);
    wine.set_dpi(192);
    Program program = wine.start(wine.program());
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    const int at_192 = tallest_line(program);
    const Rect client = program.client_area();
    EXPECT_EQ(client.width, 2 * scene::WIDTH);
    EXPECT_EQ(client.height, 2 * scene::HEIGHT);
    EXPECT_NEAR(static_cast<double>(at_192) / at_96, 2, 0.12) << at_192 << " px, " << at_96 << " px at 96 dpi";
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Windows, TheConsoleGetsTheVersionAndTheHelpAndAnUnknownArgumentEndsWithTwo) {
    XServer server;
    Wine wine(server);
    const Wine::Answer version = wine.answer({"--version"});
    EXPECT_EQ(version.status, 0);
    // Through the C runtime's text mode, as every Windows console program ends its lines.
    EXPECT_EQ(version.output, std::string("animacoes ") + ANIMACOES_VERSION + "\r\n");
    const Wine::Answer help = wine.answer({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: animacoes")) << help.output;
    const Wine::Answer unknown = wine.answer({"--bogus"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.errors.find("unknown argument \"--bogus\""), std::string::npos) << unknown.errors;
}

// What Windows tells of each of the zip's binaries (their properties, Task Manager): its own file's
// name, the product's, what it is, in the language its one string table and its translation name,
// Brazilian Portuguese as the strings are; the name Windows lists the screensaver by; and a manifest
// that takes paths past MAX_PATH besides its DPI awareness.
TEST(Windows, EachBinaryNamesItselfInItsVersionInformationAndItsManifestTakesLongPaths) {
    XServer server;
    Wine wine(server);
    const struct {
        std::filesystem::path binary;
        const char* name;
        const char* description;
    } cases[] = {
        {wine.program(), "animacoes.exe", "Animações"},
        {wine.screensaver(), "animacoes.scr", "Proteção de tela Animações"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionInformation version = version_information(resource_of(c.binary, 16, 1));
        ASSERT_EQ(version.tables.size(), 1u);
        EXPECT_EQ(version.tables.begin()->first, "041604B0");
        EXPECT_EQ(version.translations, std::vector<std::uint32_t>{0x04B00416});
        const std::map<std::string, std::string>& strings = version.tables.begin()->second;
        auto string = [&](const char* key) { return strings.contains(key) ? strings.at(key) : "(none)"; };
        EXPECT_EQ(string("OriginalFilename"), c.name);
        EXPECT_EQ(string("InternalName"), c.name);
        EXPECT_EQ(string("ProductName"), "Animações");
        EXPECT_EQ(string("FileDescription"), c.description);
        EXPECT_EQ(string("ProductVersion"), ANIMACOES_VERSION);
        EXPECT_EQ(string_in_block(resource_of(c.binary, 6, 1), 1), "Animações");
        const std::string manifest = resource_of(c.binary, 24, 1);
        EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                                "true</longPathAware>"),
                  std::string::npos)
            << manifest;
        EXPECT_NE(manifest.find(">PerMonitorV2,PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
    }
}

}  // namespace
