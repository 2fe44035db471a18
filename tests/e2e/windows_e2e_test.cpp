// The Windows program under Wine, each test in a private Xvfb and Wine prefix: the zip's program as
// a user meets it, and the installer.
#include "expect.h"
#include "harness.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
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

// The text of the program's message box on the prefix's desktop, once it shows; empty till then.
std::string message_box_text(const Wine& wine) {
    const std::filesystem::path tool = wine.unpacked() / "message_box_text.exe";
    if (!std::filesystem::exists(tool)) {
        std::filesystem::copy_file(windows_build() / "message_box_text.exe", tool);
    }
    const std::filesystem::path answer = wine.unpacked() / "box";
    std::filesystem::remove(answer);
    if (wine.run({tool.string(), "Z:" + answer.string()}) != 0) {
        return {};
    }
    std::ifstream in(answer, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A Unix path as the program, under Wine, names it.
std::string windows_path(const std::filesystem::path& path) {
    std::string named = "Z:" + path.string();
    std::ranges::replace(named, '/', '\\');
    return named;
}

TEST(Windows, WithoutItsFontTheProgramSaysSoOnStderrOrInAMessageBoxAndEndsWithOne) {
    XServer server;
    Wine wine(server);
    std::filesystem::remove(wine.unpacked() / "freesansbold.ttf");
    // Beside the program alone: the build tree's data folder is no place of a Windows install.
    const std::string looked_in = windows_path(wine.unpacked() / "freesansbold.ttf") + " (not found)";
    {
        Program program = wine.start(wine.program());
        EXPECT_EQ(program.wait_for_exit(30s), 1);
        EXPECT_NE(program.error_output().find("animacoes: cannot open the font: " + looked_in), std::string::npos)
            << program.error_output();
        EXPECT_EQ(program.error_output().find("data\\"), std::string::npos) << program.error_output();
    }
    // Started as Explorer starts it, the program has no console to write to: one box, and no
    // window behind it.
    Program program = wine.start_from_the_desktop(wine.program());
    XWindow box = 0;
    ASSERT_TRUE(eventually([&] { return (box = find_window_captioned(server, "animacoes")) != 0; }, 30s))
        << "no message box";
    std::string text;
    EXPECT_TRUE(eventually([&] { return !(text = message_box_text(wine)).empty(); }, 10s));
    EXPECT_NE(text.find(looked_in), std::string::npos) << text;
    EXPECT_EQ(find_window_captioned(server, MENU_CAPTION), 0u) << "a window stands behind the box";
    press_in(server, box, "Return");
    EXPECT_EQ(program.wait_for_exit(30s), 1);
}

// From the desktop, with no console: --help and --version in a box, and a refused argument's box
// says what the program takes; the help tells Windows' forms, none of X's or of POSIX signals.
TEST(Windows, WithoutAConsoleTheHelpTheVersionAndARefusalAnswerInAMessageBox) {
    XServer server;
    Wine wine(server);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {{"--help"}, 0, {"Usage: animacoes", "animacoes.scr [/s | /p HWND | /c]", "F11"}},
        {{"--version"}, 0, {std::string("animacoes ") + ANIMACOES_VERSION}},
        {{"--bogus"}, 2, {"unknown argument \"--bogus\"", "Usage: animacoes"}},
    };
    for (const Case& asked : cases) {
        SCOPED_TRACE(asked.arguments.front());
        Program program = wine.start_from_the_desktop(wine.program(), asked.arguments);
        std::string text;
        ASSERT_TRUE(eventually([&] { return !(text = message_box_text(wine)).empty(); }, 30s)) << "no message box";
        for (const std::string& words : asked.told) {
            EXPECT_NE(text.find(words), std::string::npos) << words << " not in\n" << text;
        }
        for (const char* linux_only : {"--root", "XSCREENSAVER_WINDOW", "SIGTERM", "try --help"}) {
            EXPECT_EQ(text.find(linux_only), std::string::npos) << linux_only << " in\n" << text;
        }
        press_in(server, find_window_captioned(server, "animacoes"), "Return");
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

// Wine's own desktop (explorer /desktop=NAME,WxH), where Wine draws every window's frame as Windows
// does, its title bar of the window's style at the DPI; the program started inside it, and what
// Windows says of its window there (window_rect.exe, run on the same desktop).
struct DesktopCase {
    int width;
    int height;
    int dpi;
};

class WineDesktop {
public:
    WineDesktop(XServer& server, Wine& wine, const DesktopCase& screen)
        : server_(server),
          wine_(wine),
          name_("animacoes," + std::to_string(screen.width) + "x" + std::to_string(screen.height)) {
        std::filesystem::copy_file(windows_build() / "window_rect.exe", wine.unpacked() / "window_rect.exe");
    }

    Program start(const std::filesystem::path& executable) const {
        return Program(server_, "wine", wine_.environment(), {"explorer", "/desktop=" + name_, executable.string()});
    }

    struct Place {
        Rect window;
        Rect client;
        Rect work_area;
        bool own_icon;
    };
    // Where the program's window is, with its frame, once it is shown. Asked once the desktop is
    // there: an explorer that makes the desktop stays for it.
    std::optional<Place> place() const {
        const std::filesystem::path answer = wine_.unpacked() / "place";
        std::filesystem::remove(answer);
        wine_.run(
            {"explorer", "/desktop=" + name_, (wine_.unpacked() / "window_rect.exe").string(), "Z:" + answer.string()});
        std::ifstream in(answer);
        std::string word;
        int w[13];
        in >> word >> w[0] >> w[1] >> w[2] >> w[3] >> word >> w[4] >> w[5] >> w[6] >> w[7] >> word >> w[8] >> w[9] >>
            w[10] >> w[11] >> word >> w[12];
        if (!in) {
            return std::nullopt;
        }
        auto rect = [&](int i) { return Rect{w[i], w[i + 1], w[i + 2] - w[i], w[i + 3] - w[i + 1]}; };
        return Place{rect(0), rect(4), rect(8), w[12] != 0};
    }

    // The desktop's X window, which shows every Windows window inside it.
    XWindow window() const {
        return find_window_captioned(server_, name_.substr(0, name_.find(',')) + " - Wine desktop");
    }

private:
    XServer& server_;
    Wine& wine_;
    std::string name_;
};

Image cropped(const Image& image, const Rect& area) {
    Image part{area.width, area.height, {}};
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            part.pixels.push_back(image.at(x, y));
        }
    }
    return part;
}

class WindowsOnWinesDesktop : public testing::TestWithParam<DesktopCase> {};

TEST_P(WindowsOnWinesDesktop, TheWindowIsWholeWithItsTitleBarCentredInTheWorkAreaAndF11KeepsItSo) {
    const DesktopCase screen = GetParam();
    XServer server({screen.width, screen.height, 24, false, 0});
    Wine wine(server);
    if (screen.dpi != 96) {
        wine.set_dpi(screen.dpi);
    }
    const WineDesktop desktop(server, wine, screen);
    Program program = desktop.start(wine.program());
    ASSERT_TRUE(eventually([&] { return desktop.window() != 0; }, 30s)) << "no desktop";
    std::optional<WineDesktop::Place> shown;
    ASSERT_TRUE(eventually([&] { return (shown = desktop.place()).has_value(); }, 30s)) << program.error_output();
    const WineDesktop::Place place = *shown;
    EXPECT_TRUE(place.work_area.contains(place.window)) << place.window << " in " << place.work_area;
    // A title bar above the client area, and borders that Wine draws.
    EXPECT_GT(place.client.y - place.window.y, place.client.x - place.window.x) << place.window << ", " << place.client;
    const int left = place.window.x - place.work_area.x;
    const int right = place.work_area.x + place.work_area.width - (place.window.x + place.window.width);
    const int top = place.window.y - place.work_area.y;
    const int bottom = place.work_area.y + place.work_area.height - (place.window.y + place.window.height);
    EXPECT_LE(std::abs(left - right), 1) << place.window;
    EXPECT_LE(std::abs(top - bottom), 1) << place.window;
    // The executable's icon, which SDL's window class holds at every size of the .ico: none of the
    // window's own in its place.
    EXPECT_FALSE(place.own_icon);
    // The scene's own shape, at the scale it fits the work area at.
    EXPECT_NEAR(static_cast<double>(place.client.width) / place.client.height,
                static_cast<double>(scene::WIDTH) / scene::HEIGHT, 0.002)
        << place.client;

    // Wine drew the caption where Windows says it is, and the menu fills the client area.
    Image image;
    ASSERT_TRUE(eventually(
        [&] {
            image = capture_window(server.connection(), desktop.window());
            return image.width == screen.width && lines_at_their_points(cropped(image, place.client));
        },
        10s))
        << "the menu's lines are not on their points in " << place.client;
    const int caption_row = (place.window.y + place.client.y) / 2;
    const Rgb caption = image.at(place.client.x + place.client.width / 2, caption_row);
    int same = 0;
    for (int x = place.client.x; x < place.client.x + place.client.width; ++x) {
        same += image.at(x, caption_row) == caption ? 1 : 0;
    }
    EXPECT_FALSE(caption.is_black());
    EXPECT_GT(same, place.client.width / 2) << "no title bar across the window at row " << caption_row;

    press_in(server, desktop.window(), "F11");
    EXPECT_TRUE(eventually(
        [&] {
            const std::optional<WineDesktop::Place> full = desktop.place();
            return full && full->client.width == screen.width && full->client.height == screen.height;
        },
        10s));
    press_in(server, desktop.window(), "F11");
    std::optional<WineDesktop::Place> back;
    EXPECT_TRUE(eventually([&] { return (back = desktop.place()) && back->client.width == place.client.width; }, 10s));
    if (back) {
        EXPECT_EQ(back->window.x, place.window.x);
        EXPECT_EQ(back->window.y, place.window.y);
        EXPECT_EQ(back->window.width, place.window.width);
        EXPECT_EQ(back->window.height, place.window.height);
    }
}

// 1366 × 768, 1920 × 1080 and 3840 × 2160, each at 100 %, 150 % and 200 %.
INSTANTIATE_TEST_SUITE_P(Screens, WindowsOnWinesDesktop,
                         testing::Values(DesktopCase{1366, 768, 96}, DesktopCase{1366, 768, 144},
                                         DesktopCase{1366, 768, 192}, DesktopCase{1920, 1080, 96},
                                         DesktopCase{1920, 1080, 144}, DesktopCase{1920, 1080, 192},
                                         DesktopCase{3840, 2160, 96}, DesktopCase{3840, 2160, 144},
                                         DesktopCase{3840, 2160, 192}),
                         [](const testing::TestParamInfo<DesktopCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "at" +
                                    std::to_string(info.param.dpi) + "dpi";
                         });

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

// A window of the test's own for /p, made by preview_window.exe under Wine (a top-level window, or
// with "dialog" a dialog with a small child): its program, the handle it wrote of the window to
// pass, and its top-level window on the X server, once both are there.
struct PreviewHost {
    PreviewHost(XServer& server, const Wine& wine, const std::string& kind)
        : handle_file(wine.unpacked() / "handle"), program(wine.start(copied(wine), arguments(handle_file, kind))) {
        if (!eventually(
                [&] {
                    std::ifstream in(handle_file);
                    return static_cast<bool>(in >> handle);
                },
                30s)) {
            throw std::runtime_error("preview_window.exe wrote no handle: " + program.error_output());
        }
        if (!eventually([&] { return (window = find_window_captioned(server, "animacoes preview")) != 0; }, 10s)) {
            throw std::runtime_error("preview_window.exe's window never showed");
        }
    }

    std::filesystem::path handle_file;
    Program program;
    std::string handle;
    XWindow window = 0;

private:
    static std::filesystem::path copied(const Wine& wine) {
        const std::filesystem::path preview = wine.unpacked() / "preview_window.exe";
        std::filesystem::copy_file(windows_build() / "preview_window.exe", preview);
        return preview;
    }
    static std::vector<std::string> arguments(const std::filesystem::path& handle_file, const std::string& kind) {
        std::vector<std::string> words{"Z:" + handle_file.string()};
        if (!kind.empty()) {
            words.push_back(kind);
        }
        return words;
    }
};

TEST(WindowsScreensaver, SlashPDrawsTheBodiesInsideTheWindowItNamesAndEndsWithIt) {
    XServer server;
    Wine wine(server);
    PreviewHost parent(server, wine, "");
    const XWindow parent_window = parent.window;

    Program program = wine.start(screensaver(wine), {"/p", parent.handle});
    Image first;
    ASSERT_TRUE(eventually(
        [&] { return find_blobs(first = capture_window(server.connection(), parent_window)).size() > 300; }, 15s))
        << program.error_output();
    for (Rgb pixel : first.pixels) {
        ASSERT_TRUE(pixel.is_black() || (pixel.r == pixel.g && pixel.g == pixel.b))
            << "shade (" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ")";
    }
    EXPECT_TRUE(eventually([&] { return capture_window(server.connection(), parent_window) != first; }, 5s))
        << "the bodies did not move";

    request_close_of(server, parent_window);
    EXPECT_EQ(parent.program.wait_for_exit(10s), 0);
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
    PreviewHost dialog(server, wine, "dialog");
    const XWindow dialog_window = dialog.window;
    // The child's place in the dialog, and the dialog's face around it (preview_window.cpp).
    constexpr Rect CHILD{24, 20, 152, 112};
    constexpr Rgb FACE{0, 0, 255};
    const auto in_child = [&](int x, int y) {
        return x >= CHILD.x && x < CHILD.x + CHILD.width && y >= CHILD.y && y < CHILD.y + CHILD.height;
    };

    Program program = wine.start(screensaver(wine), {"/p", dialog.handle});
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
    EXPECT_EQ(dialog.program.wait_for_exit(10s), 0);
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

std::filesystem::path setup_exe() {
    return windows_build() / (std::string("animacoes-") + ANIMACOES_VERSION + "-setup.exe");
}

// The prefix's own user's folder under C:\users (Wine names it after the Unix user).
std::filesystem::path user_folder(const Wine& wine) {
    for (const auto& entry : std::filesystem::directory_iterator(wine.drive_c() / "users")) {
        if (entry.path().filename() != "Public") {
            return entry.path();
        }
    }
    return {};
}

// A registry key as `reg export` writes it (UTF-16), in UTF-8; empty when there is no such key.
std::string exported_key(const Wine& wine, const std::string& key) {
    const std::filesystem::path file = wine.unpacked() / "key.reg";
    std::filesystem::remove(file);
    if (wine.run({"reg", "export", key, "Z:" + file.string(), "/y"}) != 0) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) |
                          static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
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
        std::vector<std::string> command{setup_exe().string()};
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
    std::ifstream in(setup_exe(), std::ios::binary);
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
