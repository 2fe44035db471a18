// The Windows program on Wine's own desktop, where Wine draws each window's frame as Windows does:
// its place in the work area at each screen's size and DPI, and F11 and back.
#include "expect.h"
#include "harness.h"
#include "wine.h"
#include "wine_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace e2e;

// A screen of that size, at Windows' DPI (96 is 100 %).
struct DesktopCase {
    int width;
    int height;
    int dpi;
};

// The part of the picture inside `area`.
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
    const WineDesktop desktop(server, wine, screen.width, screen.height);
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

}  // namespace
