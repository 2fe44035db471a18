// The Windows program under Wine, each test in a private Xvfb and Wine prefix: the zip's program as
// a user meets it, and the installer.
#include "expect.h"
#include "harness.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

TEST(Windows, TheMenuShowsItsFiveLinesCentredAndEndsOnEscape) {
    XServer server;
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
    EXPECT_TRUE(eventually([&] { return work_area.contains(program.frame()); }, 5s))
        << program.frame().width << " x " << program.frame().height << " at " << program.frame().x << ", "
        << program.frame().y;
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

TEST(Windows, WithoutItsFontTheProgramSaysSoOnStderrOrInAMessageBoxAndEndsWithOne) {
    XServer server;
    Wine wine(server);
    std::filesystem::remove(wine.unpacked() / "freesansbold.ttf");
    {
        Program program = wine.start(wine.program());
        EXPECT_EQ(program.wait_for_exit(30s), 1);
        EXPECT_NE(program.error_output().find("animacoes: cannot open the font: "), std::string::npos)
            << program.error_output();
    }
    // Started as Explorer starts it, the program has no console to write to.
    Program program = wine.start_from_the_desktop(wine.program());
    XWindow box = 0;
    ASSERT_TRUE(eventually([&] { return (box = find_window_captioned(server, "animacoes")) != 0; }, 30s))
        << "no message box";
    press_in(server, box, "Return");
    EXPECT_EQ(program.wait_for_exit(30s), 1);
}

TEST(Windows, At192DpiTheWindowTakesTwiceTheSceneAndTheTextIsTwiceAsTall) {
    XServer server({3840, 2160, 24, false, 0});
    Wine wine(server);
    int at_96 = 0;
    {
        Program program = wine.start(wine.program());
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        EXPECT_EQ(program.client_area().width, scene::WIDTH);
        at_96 = tallest_line(program);
        EXPECT_TRUE(ends_on_escape(program));
    }
    ASSERT_GT(at_96, 0);
    wine.set_dpi(192);
    Program program = wine.start(wine.program());
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    const Rect client = program.client_area();
    EXPECT_EQ(client.width, 2 * scene::WIDTH);
    EXPECT_EQ(client.height, 2 * scene::HEIGHT);
    const int at_192 = tallest_line(program);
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

// Windows starts a screensaver by its .scr with /s, /p HWND or /c; the zip's animacoes.scr is the
// program under that name.
std::filesystem::path screensaver(const Wine& wine) { return wine.unpacked() / "animacoes.scr"; }

TEST(WindowsScreensaver, SlashSShowsTheBodiesOverTheWholeScreenUntilAKeyOrAMoveOfTheMouse) {
    XServer server;
    Wine wine(server);
    move_pointer(server, 600, 400);
    for (const bool by_key : {true, false}) {
        Program program = wine.start(screensaver(wine), {"/s"});
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        ASSERT_TRUE(eventually(
            [&] {
                const Rect client = program.client_area();
                return client.width == scene::WIDTH && client.height == scene::HEIGHT;
            },
            5s));
        expect_about_a_thousand_grey_discs_drifting_slowly(program);
        if (by_key) {
            program.press("a");
        } else {
            // A pixel or two is a hand resting on the mouse; a real move wakes the desktop.
            move_pointer(server, 602, 401);
            let_run(500ms);
            ASSERT_TRUE(program.running()) << "ended on a move of two pixels";
            move_pointer(server, 700, 450);
        }
        EXPECT_EQ(program.wait_for_exit(10s), 0) << (by_key ? "a key" : "a move") << ": " << program.error_output();
    }
}

TEST(WindowsScreensaver, SlashPDrawsTheBodiesInsideTheWindowItNamesAndEndsWithIt) {
    XServer server;
    Wine wine(server);
    const std::filesystem::path preview = wine.unpacked() / "preview_window.exe";
    std::filesystem::copy_file(windows_build() / "preview_window.exe", preview);
    const std::filesystem::path handle_file = wine.unpacked() / "handle";
    Program parent = wine.start(preview, {"Z:" + handle_file.string()});
    std::string handle;
    ASSERT_TRUE(eventually(
        [&] {
            std::ifstream in(handle_file);
            return static_cast<bool>(in >> handle);
        },
        30s))
        << parent.error_output();
    XWindow parent_window = 0;
    ASSERT_TRUE(
        eventually([&] { return (parent_window = find_window_captioned(server, "animacoes preview")) != 0; }, 10s));

    Program program = wine.start(screensaver(wine), {"/p", handle});
    Image first;
    ASSERT_TRUE(eventually(
        [&] { return find_blobs(first = capture_window(server.connection(), parent_window)).size() > 300; }, 15s))
        << program.error_output();
    for (Rgb pixel : first.pixels) {
        ASSERT_TRUE(pixel.is_black() || (pixel.r == pixel.g && pixel.g == pixel.b))
            << "shade (" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ")";
    }
    let_run(500ms);
    EXPECT_NE(capture_window(server.connection(), parent_window), first) << "the bodies did not move";

    request_close_of(server, parent_window);
    EXPECT_EQ(parent.wait_for_exit(10s), 0);
    EXPECT_EQ(program.wait_for_exit(10s), 0) << program.error_output();
}

// The Screen Saver Settings dialog shows its preview in a small child window of its own (about
// 152 x 112): /p with that child's handle takes it and draws in it, nothing on the dialog around
// it, until the dialog closed takes the child with it. Wine 8.0 shows nothing that another process
// draws in a child window (the same frames in the dialog's own window show, and so do they in a
// top-level window, above): what the child shows is recorded, not required.
TEST(WindowsScreensaver, SlashPOfADialogsChildWindowDrawsNothingAroundItAndEndsWithTheDialog) {
    XServer server;
    Wine wine(server);
    const std::filesystem::path preview = wine.unpacked() / "preview_window.exe";
    std::filesystem::copy_file(windows_build() / "preview_window.exe", preview);
    const std::filesystem::path handle_file = wine.unpacked() / "handle";
    Program dialog = wine.start(preview, {"Z:" + handle_file.string(), "dialog"});
    std::string handle;
    ASSERT_TRUE(eventually(
        [&] {
            std::ifstream in(handle_file);
            return static_cast<bool>(in >> handle);
        },
        30s))
        << dialog.error_output();
    XWindow dialog_window = 0;
    ASSERT_TRUE(
        eventually([&] { return (dialog_window = find_window_captioned(server, "animacoes preview")) != 0; }, 10s));
    // The child's place in the dialog, and the dialog's face around it (preview_window.cpp).
    constexpr Rect CHILD{24, 20, 152, 112};
    constexpr Rgb FACE{0, 0, 255};
    const auto in_child = [&](int x, int y) {
        return x >= CHILD.x && x < CHILD.x + CHILD.width && y >= CHILD.y && y < CHILD.y + CHILD.height;
    };

    Program program = wine.start(screensaver(wine), {"/p", handle});
    // The greys of the bodies inside the child, where Wine shows them.
    int grey = 0;
    eventually(
        [&] {
            const Image picture = capture_window(server.connection(), dialog_window);
            grey = 0;
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    const Rgb pixel = picture.at(x, y);
                    grey += in_child(x, y) && !pixel.is_black() && pixel.r == pixel.g && pixel.g == pixel.b;
                }
            }
            return grey > 100 || !program.running();
        },
        8s);
    RecordProperty("grey_pixels_in_the_child", grey);
    ASSERT_TRUE(program.running()) << "ended on a child's handle: " << program.error_output();
    const Image picture = capture_window(server.connection(), dialog_window);
    int drawn_around = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            drawn_around += !in_child(x, y) && picture.at(x, y) != FACE;
        }
    }
    EXPECT_EQ(drawn_around, 0) << "pixels of the dialog around the child that are not its face";
    // Nor did a frame fail to go to the child.
    EXPECT_EQ(program.error_output().find("animacoes:"), std::string::npos) << program.error_output();

    request_close_of(server, dialog_window);
    EXPECT_EQ(dialog.wait_for_exit(10s), 0);
    EXPECT_EQ(program.wait_for_exit(10s), 0) << program.error_output();
}

TEST(WindowsScreensaver, ItsSettingsOrNoArgumentSayInAMessageBoxThatThereIsNothingToSet) {
    XServer server;
    Wine wine(server);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/c"}, std::vector<std::string>{"/c:65552"}, std::vector<std::string>{}}) {
        Program program = wine.start(screensaver(wine), arguments);
        XWindow box = 0;
        ASSERT_TRUE(eventually([&] { return (box = find_window_captioned(server, "animacoes")) != 0; }, 30s))
            << "no message box";
        press_in(server, box, "Return");
        EXPECT_EQ(program.wait_for_exit(30s), 0);
    }
    // An unknown letter, or /p without its window, is refused as on Linux.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/x"}, std::vector<std::string>{"/p"}, std::vector<std::string>{"/p", "zero"}}) {
        const Wine::Answer refused = wine.answer(screensaver(wine), arguments);
        EXPECT_EQ(refused.status, 2) << arguments.front();
    }
    // A handle that names no window.
    const Wine::Answer nowhere = wine.answer(screensaver(wine), {"/p", "123456"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.errors.find("no window 123456"), std::string::npos) << nowhere.errors;
}

TEST(Installer, InstallsSilentlyTheProgramRunsAndTheSilentUninstallLeavesNothingBehind) {
    XServer server;
    Wine wine(server);
    const std::filesystem::path setup =
        windows_build() / (std::string("animacoes-") + ANIMACOES_VERSION + "-setup.exe");
    ASSERT_EQ(wine.run({setup.string(), "/S"}, 120s), 0);
    const std::filesystem::path folder = wine.drive_c() / "Program Files" / "animacoes";
    for (const char* file : {"animacoes.exe", "animacoes.scr", "SDL2.dll", "SDL2_ttf.dll", "freesansbold.ttf",
                             "Uninstall.exe", "licences/SDL2.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
    }
    const std::filesystem::path start_menu =
        wine.drive_c() / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "animacoes";
    EXPECT_TRUE(std::filesystem::exists(start_menu / "animacoes.lnk"));
    const char* const uninstall_key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\animacoes";
    EXPECT_EQ(wine.run({"reg", "query", uninstall_key}), 0);

    {
        Program program = wine.start(folder / "animacoes.exe");
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        EXPECT_TRUE(program.wait_for_caption(MENU_CAPTION)) << program.caption();
        EXPECT_TRUE(ends_on_escape(program));
    }

    // The uninstaller copies itself away and ends at once; the copy removes everything.
    ASSERT_EQ(wine.run({(folder / "Uninstall.exe").string(), "/S"}), 0);
    ASSERT_TRUE(wine.wait_for_its_processes(60s));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(std::filesystem::exists(start_menu));
    EXPECT_NE(wine.run({"reg", "query", uninstall_key}), 0);
    EXPECT_NE(wine.run({"reg", "query", "HKLM\\Software\\animacoes developers"}), 0);
}

}  // namespace
