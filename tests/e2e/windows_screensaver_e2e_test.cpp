// The Windows program as Windows' screensaver, animacoes.scr under Wine: /s over the whole screen,
// one monitor or two, /p inside a window it names, /c and the refusals.
#include "expect.h"
#include "harness.h"
#include "wine.h"
#include "wine_windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace e2e;

TEST(WindowsScreensaver, SlashSShowsTheBodiesOverTheWholeScreenUntilAKeyOrAMoveOfTheMouse) {
    XServer server;
    Wine wine(server);
    move_pointer(server, 600, 400);
    for (const bool by_key : {true, false}) {
        Program program = wine.start(wine.screensaver(), {"/s"});
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        ASSERT_TRUE(eventually(
            [&] {
                const Rect client = program.client_area();
                return client.width == scene::WIDTH && client.height == scene::HEIGHT;
            },
            5s));
        const std::optional<WindowsPlace> place = windows_place(wine);
        ASSERT_TRUE(place) << "window_rect.exe found no window";
        EXPECT_EQ(place->monitors, 1);
        EXPECT_EQ(place->client, (Rect{0, 0, scene::WIDTH, scene::HEIGHT}));
        EXPECT_EQ(place->window, place->client) << "a frame around it";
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

// The part of a picture of the root window that a monitor shows.
Image part_of(const Image& picture, const Rect& monitor) {
    Image part{monitor.width, monitor.height, {}};
    part.pixels.reserve(static_cast<std::size_t>(monitor.width) * monitor.height);
    for (int y = monitor.y; y < monitor.y + monitor.height; ++y) {
        for (int x = monitor.x; x < monitor.x + monitor.width; ++x) {
            part.pixels.push_back(picture.at(x, y));
        }
    }
    return part;
}

// Patches of bodies a million pixels, where the scene of 1920 x 1080 holds a thousand bodies; a
// few patches are two discs that overlap.
double bodies_a_megapixel(const Image& part) {
    return static_cast<double>(find_blobs(part).size()) * 1e6 / (static_cast<double>(part.width) * part.height);
}

// Two monitors of other sizes beside the primary, right, left and above (Windows' coordinates
// negative there), at 100 % and at 200 %, on a bare server and under the window managers that span
// a full screen over several monitors as Wine asks (_NET_WM_FULLSCREEN_MONITORS; openbox has it
// not, and shows Wine's window over one monitor): the one window covers the virtual screen, the
// bodies spread over both monitors as densely as over one, and a key, a click or a move of the
// mouse on the second monitor ends it.
TEST(WindowsScreensaver, SlashSCoversBothMonitorsWithTheBodiesUntilAKeyAClickOrAMoveOnEither) {
    enum class Ending { key, click, move };
    struct Case {
        const char* layout;
        TwoMonitors monitors;
        int dpi;
        Ending ending;
    };
    const Case cases[] = {
        {"right", {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}, 96, Ending::move},
        {"left", {{1280, 0, 1920, 1080}, {0, 0, 1280, 1024}}, 96, Ending::key},
        {"above", {{0, 768, 1920, 1080}, {448, 0, 1024, 768}}, 96, Ending::click},
        {"right at 200 %", {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}, 192, Ending::move},
        {"right under xfwm4", {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, WindowManager::xfwm4}, 96, Ending::key},
        {"left under mutter", {{1280, 0, 1920, 1080}, {0, 0, 1280, 1024}, WindowManager::mutter}, 96, Ending::move},
        {"above under kwin", {{0, 768, 1920, 1080}, {448, 0, 1024, 768}, WindowManager::kwin}, 96, Ending::click},
    };
    // The scene's own density: a thousand bodies over 1920 x 1080.
    constexpr double SCENE_DENSITY = 1000 * 1e6 / (1920.0 * 1080);
    for (const Case& layout : cases) {
        SCOPED_TRACE(layout.layout);
        XServer server(layout.monitors);
        Wine wine(server);
        wine.set_dpi(layout.dpi);
        const Rect first = layout.monitors.first, second = layout.monitors.second;
        const int rest_x = second.x + second.width / 2, rest_y = second.y + second.height / 2;
        move_pointer(server, rest_x, rest_y);
        Program program = wine.start(wine.screensaver(), {"/s"});
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        const Rect root{0, 0, server.screen().width, server.screen().height};
        ASSERT_TRUE(eventually([&] { return program.client_area() == root; }, 5s)) << program.client_area();

        // Windows' own words: two monitors, their union from the primary's (0, 0), all of it the
        // window's.
        const std::optional<WindowsPlace> place = windows_place(wine);
        ASSERT_TRUE(place) << "window_rect.exe found no window";
        EXPECT_EQ(place->monitors, 2);
        EXPECT_EQ(place->virtual_screen, (Rect{-first.x, -first.y, root.width, root.height}));
        EXPECT_EQ(place->client, place->virtual_screen);
        EXPECT_EQ(place->window, place->virtual_screen) << "a frame around it";

        Image picture;
        ASSERT_TRUE(eventually(
            [&] {
                picture = program.capture();
                return picture.width == root.width && shows_bodies_over(part_of(picture, first)) &&
                       shows_bodies_over(part_of(picture, second));
            },
            10s))
            << "the bodies do not reach every edge of both monitors";
        const double on_first = bodies_a_megapixel(part_of(picture, first));
        const double on_second = bodies_a_megapixel(part_of(picture, second));
        RecordProperty(std::string(layout.layout) + "_bodies_a_megapixel_first", std::to_string(on_first));
        RecordProperty(std::string(layout.layout) + "_bodies_a_megapixel_second", std::to_string(on_second));
        // A monitor of 1024 x 768 holds some 380 bodies, give or take 20 by chance.
        for (const double density : {on_first, on_second}) {
            EXPECT_GT(density, SCENE_DENSITY * 0.75);
            EXPECT_LT(density, SCENE_DENSITY * 1.25);
        }
        EXPECT_NEAR(on_second / on_first, 1, 0.25) << "the monitors are not as dense";

        // Wine tells the program of moves beyond its window too; Windows tells the window that the
        // pointer is over.
        EXPECT_TRUE(program.under_the_pointer()) << "another window over the second monitor";
        switch (layout.ending) {
            case Ending::key: program.press("a"); break;
            case Ending::click: click_at(server, rest_x, rest_y); break;
            case Ending::move:
                // A pixel or two is a hand resting on the mouse.
                move_pointer(server, rest_x + 2, rest_y + 1);
                let_run(500ms);
                ASSERT_TRUE(program.running()) << "ended on a move of two pixels";
                move_pointer(server, rest_x + 100, rest_y + 50);
                break;
        }
        EXPECT_EQ(program.wait_for_exit(10s), 0) << program.error_output();
    }
}

TEST(WindowsScreensaver, SlashPDrawsTheBodiesInsideTheWindowItNamesAndEndsWithIt) {
    XServer server;
    Wine wine(server);
    PreviewHost parent(server, wine, "");
    const XWindow parent_window = parent.window;

    Program program = wine.start(wine.screensaver(), {"/p", parent.handle});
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

// How many of the picture's pixels `counted` takes, given each pixel's place and colour.
template <typename Predicate>
int pixels_where(const Image& picture, Predicate counted) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            count += counted(x, y, picture.at(x, y)) ? 1 : 0;
        }
    }
    return count;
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

    Program program = wine.start(wine.screensaver(), {"/p", dialog.handle});
    // The greys of the bodies inside the child, where Wine shows them.
    int grey = 0;
    eventually(
        [&] {
            grey = pixels_where(capture_window(server.connection(), dialog_window), [&](int x, int y, Rgb pixel) {
                return in_child(x, y) && !pixel.is_black() && pixel.r == pixel.g && pixel.g == pixel.b;
            });
            return grey > 100 || !program.running();
        },
        8s);
    RecordProperty("grey_pixels_in_the_child", grey);
    ASSERT_TRUE(program.running()) << "ended on a child's handle: " << program.error_output();
    const int drawn_around = pixels_where(capture_window(server.connection(), dialog_window),
                                          [&](int x, int y, Rgb pixel) { return !in_child(x, y) && pixel != FACE; });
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
        Program program = wine.start(wine.screensaver(), arguments);
        XWindow box = 0;
        ASSERT_TRUE(eventually([&] { return (box = find_window_captioned(server, "Animações")) != 0; }, 30s))
            << "no message box";
        press_in(server, box, "Return");
        EXPECT_EQ(program.wait_for_exit(30s), 0);
    }
    // An unknown letter, or /p without its window, is refused as on Linux.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/x"}, std::vector<std::string>{"/p"}, std::vector<std::string>{"/p", "zero"}}) {
        const Wine::Answer refused = wine.answer(wine.screensaver(), arguments);
        EXPECT_EQ(refused.status, 2) << arguments.front();
    }
    // A handle that names no window.
    const Wine::Answer nowhere = wine.answer(wine.screensaver(), {"/p", "123456"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.errors.find("no window 123456"), std::string::npos) << nowhere.errors;
}

}  // namespace
