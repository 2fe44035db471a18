// The program on real desktops: under a window manager, on screens of every size and depth.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

using namespace e2e;

// Laptops, desktops with and without a panel, and a 4K screen, all under openbox.
const Screen DESKTOPS[] = {
    {1920, 1080, 24, true, 0}, {1920, 1080, 24, true, 40}, {1366, 768, 24, true, 0},
    {1280, 720, 24, true, 0},  {3840, 2160, 24, true, 0},
};

std::string name(const Screen& screen) {
    std::ostringstream out;
    out << screen.width << " x " << screen.height << " x " << screen.depth;
    if (screen.window_manager) {
        out << " under " << name_of(screen.manager);
    }
    if (screen.panel > 0) {
        out << " with a " << screen.panel << " px panel";
    }
    return out.str();
}

// The bodies are spread over the whole scene, and nothing is drawn in the bars.
void expect_bodies_fill(const Image& image, const Scene& scene, const std::string& where) {
    const std::vector<Blob> blobs = find_blobs(image);
    ASSERT_GT(blobs.size(), 500u) << where;
    int left = image.width, right = 0, top = image.height, bottom = 0;
    for (const Blob& blob : blobs) {
        left = std::min(left, blob.left);
        right = std::max(right, blob.right);
        top = std::min(top, blob.top);
        bottom = std::max(bottom, blob.bottom);
        ASSERT_TRUE(is_grey_body(blob.colour)) << where;
    }
    const Rect& area = scene.area;
    EXPECT_GE(left, area.x) << where;
    EXPECT_GE(top, area.y) << where;
    EXPECT_LT(right, area.x + area.width) << where;
    EXPECT_LT(bottom, area.y + area.height) << where;
    EXPECT_LT(left, area.x + area.width / 20) << where;
    EXPECT_LT(top, area.y + area.height / 20) << where;
    EXPECT_GT(right, area.x + area.width * 19 / 20) << where;
    EXPECT_GT(bottom, area.y + area.height * 19 / 20) << where;
    // Radii 1 to 5 scaled to the nearest pixel: the median disc is of radius 3 at the scale.
    std::vector<int> widths;
    for (const Blob& blob : blobs) {
        if (blob.one_colour) {
            widths.push_back(blob.width());
        }
    }
    std::ranges::nth_element(widths, widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2));
    const int expected = 2 * static_cast<int>(std::lround(3 * scene.scale)) + 1;
    EXPECT_NEAR(widths[widths.size() / 2], expected, 2) << where;
}

// Only black bars around the scene, and only bodies in it.
bool only_bodies_in(const Image& image, const Rect& area) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            const Rgb pixel = image.at(x, y);
            if (!pixel.is_black() && (!inside || !is_grey_body(pixel))) {
                return false;
            }
        }
    }
    return true;
}

// Polls until the window is width × height and shows at least 500 bodies in `area` and
// nothing else: a frame drawn since the window took that size, as the part of the window that a
// resize uncovers holds whatever the screen showed there before. A look at 3840 × 2160 takes a
// second or two on a busy machine: the deadline leaves several.
Image bodies_at(Program& program, int width, int height, const Rect& area) {
    Image image;
    eventually(
        [&] {
            image = program.capture();
            return image.width == width && image.height == height && only_bodies_in(image, area) &&
                   find_blobs(image).size() > 500;
        },
        15s);
    return image;
}

// kwin_x11 draws no frame in a test machine: its decoration plugin needs Plasma's QML modules.
bool draws_frames(WindowManager manager) { return manager != WindowManager::kwin; }

// The menu's window, frame and all, inside the work area, with its five lines centred on their
// points at the window's scale; Escape ends it. Gives the scale and the tallest line's height.
std::pair<double, int> expect_menu_whole_and_centred(const Screen& screen) {
    XServer server(screen);
    Program program(server);
    EXPECT_TRUE(program.wait_for_window()) << name(screen) << program.error_output();
    const Image image = menu_at_its_size(program);
    const bool drawn = find_bands(image).size() == 5;
    EXPECT_TRUE(drawn) << name(screen) << ": five lines on screen";
    if (!drawn) {
        return {0, 0};
    }
    const Rect work = server.work_area();
    const Rect client = program.client_area();
    const Rect frame = program.frame();
    if (draws_frames(screen.manager)) {
        EXPECT_GT(frame.height, client.height) << name(screen) << ": framed by the window manager";
    } else {
        std::printf("%s: no frame to check, the window manager draws none here\n", name(screen).c_str());
    }
    EXPECT_TRUE(work.contains(frame)) << name(screen) << ": frame " << frame.x << ", " << frame.y << ", " << frame.width
                                      << " x " << frame.height;
    EXPECT_TRUE(work.contains(client)) << name(screen);
    EXPECT_EQ(image.width, client.width) << name(screen);

    const Scene scene = scene_in(image.width, image.height);
    const std::vector<Band> bands = find_bands(image);
    int tallest = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_NEAR((bands[i].left + bands[i].right) / 2.0, scene.area.x + 960 * scene.scale, 2)
            << name(screen) << ", line " << i + 1;
        EXPECT_NEAR((bands[i].top + bands[i].bottom) / 2.0, scene.area.y + LINE_ROWS[i] * scene.scale, 6)
            << name(screen) << ", line " << i + 1;
        tallest = std::max(tallest, bands[i].bottom - bands[i].top + 1);
    }
    EXPECT_TRUE(ends_on_escape(program)) << name(screen);
    return {scene.scale, tallest};
}

TEST(Desktop, TheMenuWindowIsWholeInTheWorkAreaWithItsLinesAtItsScale) {
    std::vector<std::pair<double, int>> heights;
    for (const Screen& screen : DESKTOPS) {
        heights.push_back(expect_menu_whole_and_centred(screen));
    }
    std::ranges::sort(heights);
    for (std::size_t i = 1; i < heights.size(); ++i) {
        EXPECT_LE(heights[i - 1].second, heights[i].second)
            << "at scales " << heights[i - 1].first << " and " << heights[i].first;
    }
    EXPECT_LT(heights.front().second, heights.back().second);
}

TEST(Desktop, OnALaptopScreenBothAnimationsFillTheLetterboxedScene) {
    XServer server({1366, 768, 24, true, 0});
    {
        Program program(server);
        ASSERT_TRUE(program.choose("1", {}, BODIES_CAPTION)) << program.error_output();
        const Rect client = program.client_area();
        const Image image = bodies_at(program, client.width, client.height, scene_in(client.width, client.height).area);
        expect_bodies_fill(image, scene_in(image.width, image.height), "bodies at 1366 x 768");
        EXPECT_TRUE(ends_on_escape(program));
    }
    Program program(server);
    ASSERT_TRUE(program.choose("2", {}, FIREWORKS_CAPTION)) << program.error_output();
    const Rect client = program.client_area();
    const Scene scene = scene_in(client.width, client.height);
    // New fireworks show along the bottom edge of the scene, older ones high above it.
    bool near_bottom = false, high = false;
    eventually(
        [&] {
            for (const Blob& blob : find_blobs(program.capture())) {
                if (blob.colour.r != 255 || blob.colour.b != 0) {
                    continue;
                }
                near_bottom = near_bottom || blob.bottom >= scene.area.y + scene.area.height * 9 / 10;
                high = high || blob.top < scene.area.y + scene.area.height / 4;
            }
            return near_bottom && high;
        },
        10s);
    EXPECT_TRUE(near_bottom) << "fireworks launched from the scene's bottom edge";
    EXPECT_TRUE(high) << "fireworks risen to the top of the scene";
    EXPECT_TRUE(ends_on_escape(program));
}

// In the celestial bodies, F11 gives the whole screen and F11 again the window as it was, the
// bodies drifting on and filling the scene throughout; Escape ends it.
void expect_full_screen_and_back(const Screen& screen) {
    XServer server(screen);
    Program program(server);
    ASSERT_TRUE(program.choose("1", {}, BODIES_CAPTION)) << name(screen) << program.error_output();
    // The program fits its window to the frame once the window manager has framed it; a loaded
    // window manager may grant that fit after the caption has changed, and F11 gives back the size
    // the window had before it.
    ASSERT_TRUE(eventually([&] { return server.work_area().contains(program.frame()); }, 5s))
        << name(screen) << ": the frame inside the work area";
    const Rect windowed = program.client_area();
    const Image before =
        bodies_at(program, windowed.width, windowed.height, scene_in(windowed.width, windowed.height).area);

    program.press("F11");
    const bool full = eventually(
        [&] { return program.client_area().width == screen.width && program.client_area().height == screen.height; },
        5s);
    ASSERT_TRUE(full) << name(screen);
    // A full screen is a screen: the scene takes its shape, all of it.
    const Scene full_screen = screen_scene_in(screen.width, screen.height);
    const Image whole = bodies_at(program, screen.width, screen.height, full_screen.area);
    expect_bodies_fill(whole, full_screen, name(screen) + ", full screen");

    program.press("F11");
    const bool back = eventually(
        [&] {
            const Rect client = program.client_area();
            return client.width == windowed.width && client.height == windowed.height;
        },
        5s);
    const Rect after = program.client_area();
    ASSERT_TRUE(back) << name(screen) << ": " << after.width << " x " << after.height << ", windowed " << windowed.width
                      << " x " << windowed.height;
    const Image again =
        bodies_at(program, windowed.width, windowed.height, scene_in(windowed.width, windowed.height).area);
    EXPECT_NE(again, before) << name(screen) << ": the bodies drifted on";
    EXPECT_EQ(program.caption(), BODIES_CAPTION) << name(screen);
    EXPECT_TRUE(ends_on_escape(program)) << name(screen);
}

TEST(Desktop, F11GivesTheWholeScreenAndBackWhileTheBodiesDriftOn) {
    for (const Screen& screen : DESKTOPS) {
        expect_full_screen_and_back(screen);
    }
}

// Full screen on a 5:4 screen: the menu keeps its lines centred between bars, the bodies spread
// over the whole screen, and the fireworks rise from its bottom row across its width.
TEST(Desktop, OnA5By4ScreenF11SpreadsTheAnimationsOverItAllWhileTheMenuKeepsItsLinesCentred) {
    XServer server({1280, 1024, 24, true, 0});
    const Scene full_screen = screen_scene_in(1280, 1024);
    auto full = [](Program& program) {
        program.press("F11");
        return eventually([&] { return program.client_area().width == 1280 && program.client_area().height == 1024; },
                          5s);
    };
    {
        Program program(server);
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        ASSERT_TRUE(full(program));
        EXPECT_TRUE(lines_at_their_points(menu_at_its_size(program)));
        program.press("1");
        ASSERT_TRUE(program.wait_for_caption(BODIES_CAPTION)) << program.caption();
        const Image image = bodies_at(program, 1280, 1024, full_screen.area);
        expect_bodies_fill(image, full_screen, "bodies at 1280 x 1024, full screen");
        EXPECT_TRUE(ends_on_escape(program));
    }
    Program program(server);
    ASSERT_TRUE(program.choose("2", {}, FIREWORKS_CAPTION)) << program.error_output();
    ASSERT_TRUE(full(program));
    bool at_bottom = false, high = false;
    eventually(
        [&] {
            const Image image = program.capture();
            for (const Blob& blob : find_blobs(image)) {
                at_bottom = at_bottom || (image.height == 1024 && blob.bottom >= 1024 - 2 - 12 * 2 / 3);
                high = high || blob.top < 1024 / 10;
            }
            return at_bottom && high;
        },
        10s);
    EXPECT_TRUE(at_bottom) << "fireworks launched from the screen's bottom row";
    EXPECT_TRUE(high) << "fireworks risen to the top of the screen";
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Desktop, F11OnTheMenuChoosesNothingAndEscapeStillEndsInFullScreen) {
    XServer server({1366, 768, 24, true, 0});
    Program program(server);
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    program.press("F11");
    ASSERT_TRUE(eventually([&] { return program.client_area().width == 1366; }, 5s));
    EXPECT_TRUE(eventually([&] { return find_bands(program.capture()).size() == 5; }, 5s));
    EXPECT_EQ(program.caption(), "Escolha uma Animação");
    program.press("1");
    EXPECT_TRUE(program.wait_for_caption(BODIES_CAPTION)) << program.caption();
    EXPECT_TRUE(ends_on_escape(program));
}

// Resized from outside, taller than the scene and then wider, the celestial bodies fill the
// letterboxed scene at each size; Escape ends it.
void expect_resize_keeps_the_scene_filled(const Screen& screen) {
    XServer server(screen);
    Program program(server);
    ASSERT_TRUE(program.choose("1", {}, BODIES_CAPTION)) << name(screen) << program.error_output();
    const Rect start = program.client_area();
    // Taller than the scene, then wider: bars above and below, then left and right.
    for (const auto& [width, height] :
         {std::pair{start.width * 6 / 10, start.height * 9 / 10}, std::pair{start.width, start.height * 7 / 10}}) {
        program.resize(width, height);
        const Image image = bodies_at(program, width, height, scene_in(width, height).area);
        ASSERT_EQ(image.width, width) << name(screen);
        expect_bodies_fill(image, scene_in(width, height),
                           name(screen) + " at " + std::to_string(width) + " x " + std::to_string(height));
    }
    EXPECT_TRUE(ends_on_escape(program)) << name(screen);
}

TEST(Desktop, AResizeByTheWindowManagerKeepsTheSceneFilledAndLetterboxed) {
    for (const Screen& screen : DESKTOPS) {
        expect_resize_keeps_the_scene_filled(screen);
    }
}

// The same under the window managers of Xfce, GNOME and KDE Plasma, each in servers of its own,
// so that ctest runs them side by side: a screen of the scene's size and a laptop's.
class EveryDesktop : public testing::TestWithParam<WindowManager> {
protected:
    Screen screen(int width, int height) const { return {width, height, 24, true, 0, GetParam()}; }
};

TEST_P(EveryDesktop, TheMenuWindowIsWholeInTheWorkAreaWithItsLinesCentred) {
    expect_menu_whole_and_centred(screen(1920, 1080));
    expect_menu_whole_and_centred(screen(1366, 768));
}

TEST_P(EveryDesktop, F11GivesTheWholeScreenAndBackWhileTheBodiesDriftOn) {
    expect_full_screen_and_back(screen(1366, 768));
}

TEST_P(EveryDesktop, AResizeByTheWindowManagerKeepsTheSceneFilledAndLetterboxed) {
    expect_resize_keeps_the_scene_filled(screen(1366, 768));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, EveryDesktop,
                         testing::Values(WindowManager::xfwm4, WindowManager::mutter, WindowManager::kwin),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                             return std::string(info.param == WindowManager::kwin ? "kwin" : name_of(info.param));
                         });

// The menu's tallest line at 100 % where the window has the scene's own size, scale 1.
int tallest_line_at_one() {
    XServer server({3840, 2160, 24, true, 0});
    Program program(server);
    if (!program.wait_for_window()) {
        return 0;
    }
    const int tallest = tallest_line(program);
    program.press("Escape");
    program.wait_for_exit();
    return tallest;
}

TEST(Desktop, AtTheDesktopsScaleTheWindowIsScaledAsFarAsItFitsAndTheTextWithIt) {
    const int at_one = tallest_line_at_one();
    ASSERT_GT(at_one, 0);
    const struct {
        const char* what;
        Screen screen;
        std::string resources;
        std::vector<std::string> environment;
        double scale;
    } cases[] = {
        {"Xft.dpi 192 on 3840 x 2160", {3840, 2160, 24, true, 0}, "Xft.dpi:\t192\n", {}, 2},
        {"Xft.dpi 144 on 2560 x 1440", {2560, 1440, 24, true, 0}, "Xft.dpi:\t144\n", {}, 1.5},
        {"Xft.dpi 144 on 3840 x 2160", {3840, 2160, 24, true, 0}, "Xft.dpi:\t144\n", {}, 1.5},
        {"GDK_SCALE=2 without Xft.dpi on 3840 x 2160", {3840, 2160, 24, true, 0}, "", {"GDK_SCALE=2"}, 2},
        {"a malformed Xft.dpi on 3840 x 2160", {3840, 2160, 24, true, 0}, "Xft.dpi: big\n", {}, 1},
    };
    for (const auto& c : cases) {
        XServer server(c.screen);
        server.set_resources(c.resources);
        Program program(server, ANIMACOES_EXECUTABLE, c.environment);
        ASSERT_TRUE(program.wait_for_window()) << c.what << program.error_output();
        const int tallest = tallest_line(program);
        const Rect work = server.work_area();
        const Rect client = program.client_area();
        const Rect frame = program.frame();
        EXPECT_TRUE(work.contains(frame)) << c.what;
        // The scaled scene's size where the work area holds it with the frame, else the largest
        // of its shape that it holds.
        const int room_width = work.width - (frame.width - client.width);
        const int room_height = work.height - (frame.height - client.height);
        const int wanted_width = static_cast<int>(std::lround(scene::WIDTH * c.scale));
        const int wanted_height = static_cast<int>(std::lround(scene::HEIGHT * c.scale));
        if (wanted_width <= room_width && wanted_height <= room_height) {
            EXPECT_EQ(client.width, wanted_width) << c.what;
            EXPECT_EQ(client.height, wanted_height) << c.what;
        } else {
            EXPECT_TRUE(client.width == room_width || client.height == room_height)
                << c.what << ": " << client.width << " x " << client.height << " in " << room_width << " x "
                << room_height;
            EXPECT_NEAR(client.width * 9.0 / 16, client.height, 1) << c.what;
        }
        const double window_scale = static_cast<double>(client.width) / scene::WIDTH;
        EXPECT_NEAR(static_cast<double>(tallest) / at_one, window_scale, 0.06 * window_scale)
            << c.what << ": lines " << tallest << " px tall, " << at_one << " px at 100 %";
        if (c.scale == 2 && c.environment.empty()) {
            program.press("1");
            ASSERT_TRUE(program.wait_for_caption(BODIES_CAPTION)) << c.what;
            const Image image =
                bodies_at(program, client.width, client.height, scene_in(client.width, client.height).area);
            expect_bodies_fill(image, scene_in(image.width, image.height), c.what);
        }
        EXPECT_TRUE(ends_on_escape(program)) << c.what;
    }
}

TEST(Desktop, FullScreenOnA4KScreenShowsTheMenuTextAtTwiceItsSize) {
    XServer server({3840, 2160, 24, true, 0});
    Program program(server);
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    const int windowed = tallest_line(program);
    ASSERT_EQ(program.client_area().width, scene::WIDTH);
    program.press("F11");
    ASSERT_TRUE(eventually([&] { return program.client_area().width == 3840; }, 5s));
    // Lines drawn at the full screen's size, not the window's old frame still shown.
    int full = 0;
    eventually([&] { return (full = tallest_line(program)) > windowed * 3 / 2; }, 5s);
    EXPECT_NEAR(static_cast<double>(full) / windowed, 2, 0.12) << full << " px, " << windowed << " px windowed";
    EXPECT_TRUE(ends_on_escape(program));
}

// Through Xwayland, as SDL 2.26 goes by default in GNOME's Wayland session.
TEST(GnomeOnWayland, TheMenuIsDrawnCentredAndEachDigitStartsItsAnimationUntilEscape) {
    for (const auto& [key, caption] : {std::pair{"1", BODIES_CAPTION}, std::pair{"2", FIREWORKS_CAPTION}}) {
        XServer server(GnomeOnWayland{}, {1920, 1080, 24, true, 0});
        Program program(server);
        ASSERT_TRUE(program.wait_for_window()) << program.error_output();
        const std::vector<Band> bands = find_bands(menu_at_its_size(program));
        ASSERT_EQ(bands.size(), 5u);
        const Rect client = program.client_area();
        const Scene scene = scene_in(client.width, client.height);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_NEAR((bands[i].left + bands[i].right) / 2.0, scene.area.x + 960 * scene.scale, 2)
                << "line " << i + 1;
            EXPECT_NEAR((bands[i].top + bands[i].bottom) / 2.0, scene.area.y + LINE_ROWS[i] * scene.scale, 6)
                << "line " << i + 1;
        }
        program.press(key);
        EXPECT_TRUE(program.wait_for_caption(caption)) << program.caption();
        EXPECT_TRUE(eventually([&] { return find_blobs(program.capture()).size() > 3; }, 5s)) << caption;
        EXPECT_TRUE(ends_on_escape(program)) << caption;
    }
}

// Two monitors of different sizes, the program through Xwayland: the window is whole on one; F11
// fills exactly that one and gives the old size back there; moved to the other monitor, F11 fills
// that one. Nothing is said on stderr.
TEST(GnomeOnWayland, OnTwoMonitorsF11FillsTheOneTheWindowIsOnInEachAnimation) {
    for (const GnomeOnWayland session : {GnomeOnWayland{2560, 1440}, GnomeOnWayland{1366, 768}}) {
        for (const auto& [key, caption] : {std::pair{"1", BODIES_CAPTION}, std::pair{"2", FIREWORKS_CAPTION}}) {
            const std::string where = std::string(caption) + " beside a " + std::to_string(session.second_width) +
                                      " x " + std::to_string(session.second_height) + " monitor";
            XServer server(session, {1920, 1080, 24, true, 0});
            Program program(server);
            ASSERT_TRUE(program.choose(key, {}, caption)) << where << program.error_output();
            const std::vector<Rect> monitors = server.monitors();
            ASSERT_EQ(monitors.size(), 2u) << where;
            const Rect windowed = program.client_area();
            const int on = monitors[0].contains(program.frame()) ? 0 : 1;
            ASSERT_TRUE(monitors[on].contains(program.frame()))
                << where << ": whole on one monitor, not at " << program.frame();
            program.press("F11");
            EXPECT_TRUE(eventually([&] { return program.client_area() == monitors[on]; }, 5s))
                << where << ": F11 fills its monitor, " << monitors[on] << ", not " << program.client_area();
            program.press("F11");
            // Its width alone would also be that of a full screen as wide as the window was. Its
            // height may come back short by the title bar's: Debian 13's mutter gives it so in
            // about one run in eight.
            EXPECT_TRUE(eventually(
                [&] {
                    const Rect client = program.client_area();
                    return client.width == windowed.width && !(client == monitors[on]);
                },
                5s))
                << where << ": back to its size, " << windowed << ", not " << program.client_area();
            EXPECT_TRUE(eventually([&] { return monitors[on].contains(program.frame()); }, 5s))
                << where << ": back on its monitor";
            const Rect& other = monitors[1 - on];
            // A window as large as a smaller monitor cannot lie whole on it: its centre does.
            const auto centred_on_other = [&] {
                const Rect client = program.client_area();
                return other.contains({client.x + client.width / 2, client.y + client.height / 2, 0, 0});
            };
            // mutter takes the window out of its maximization first, and may keep it in place
            // against a move that comes before that is done: the move is asked for again.
            bool moved = false;
            for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
                program.move(other.x, other.y);
                moved = eventually(centred_on_other, 1s);
            }
            EXPECT_TRUE(moved) << where << ": moved onto " << other << ", not at " << program.frame();
            program.press("F11");
            EXPECT_TRUE(eventually([&] { return program.client_area() == other; }, 5s))
                << where << ": F11 fills the other monitor, " << other << ", not " << program.client_area();
            EXPECT_TRUE(ends_on_escape(program)) << where;
            EXPECT_EQ(program.error_output(), "") << where;
        }
    }
}

TEST(Desktop, OnAThirtyBitScreenTheMenuIsDrawnAndTheKeysWork) {
    XServer server({1920, 1080, 30, false, 0});
    TopLevelMaps maps(server);
    // SDL's default path here loads Mesa's OpenGL, which keeps 2 × 56 bytes and is unloaded at
    // SDL_Quit, before the leak check.
    Program program(server, ANIMACOES_EXECUTABLE, sanitizer_options_without_leak_checks());
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    // The key is pressed once the menu shows: SDL's default path builds its renderer on Mesa's
    // software OpenGL before the window is shown, which a loaded machine makes slow.
    ASSERT_TRUE(eventually([&] { return find_bands(program.capture()).size() == 5; }, 30s)) << program.error_output();
    // A window shown and then made anew for the default path's renderer would leave whoever found
    // the first one (a screen capture, a window manager) holding a window that is gone.
    EXPECT_EQ(maps.count(), 1);
    program.press("2");
    EXPECT_TRUE(program.wait_for_caption(FIREWORKS_CAPTION)) << program.caption();
    EXPECT_TRUE(eventually([&] { return !find_blobs(program.capture()).empty(); }, 5s));
    EXPECT_TRUE(ends_on_escape(program));
    EXPECT_EQ(program.error_output(), "");
}

TEST(Desktop, OnAnEightBitScreenStartUpEndsWithStatusOneAndOneLine) {
    XServer server({1024, 768, 8, false, 0});
    Program program(server);
    EXPECT_EQ(program.wait_for_exit(), 1) << program.error_output();
    const std::string output = program.error_output();
    EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
    EXPECT_NE(output.find("pixel format"), std::string::npos) << output;
}

}  // namespace
