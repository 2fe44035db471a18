// The program on native Wayland: SDL's Wayland driver under a headless sway.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace e2e;

// The deadline of a wait that looks at the session: each look is a swaymsg, a capture of the output
// or both, which take seconds on a loaded machine.
constexpr std::chrono::seconds LOOKING{30};

// The rectangle of the tree's node of that name (a window's caption, an output's name), in the
// compositor's layout; empty when there is none.
Rect rect_of(const std::string& tree, const std::string& name) {
    const std::size_t named = tree.find("\"name\": \"" + name + "\"");
    const std::size_t rect = named == std::string::npos ? named : tree.rfind("\"rect\": {", named);
    Rect found{0, 0, 0, 0};
    if (rect == std::string::npos ||
        std::sscanf(tree.c_str() + rect, "\"rect\": { \"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d", &found.x,
                    &found.y, &found.width, &found.height) != 4) {
        return {0, 0, 0, 0};
    }
    return found;
}

// Whether the tree's node of that name has the focus: its own "focused" comes before its name.
bool focused(const std::string& tree, const std::string& name) {
    const std::size_t named = tree.find("\"name\": \"" + name + "\"");
    const std::size_t field = named == std::string::npos ? named : tree.rfind("\"focused\": ", named);
    return field != std::string::npos && tree.compare(field, 15, "\"focused\": true") == 0;
}

// The part of the output inside the window's rectangle as the tree gives it, less its borders;
// the tree is in points, the output in pixels, `scale` to a point.
Image window_part(const Image& output, const std::string& tree, const std::string& caption, int scale = 1) {
    const Rect rect = rect_of(tree, caption);
    const int border = 4 * scale;
    const int left = rect.x * scale + border;
    const int top = rect.y * scale + border;
    Image part;
    part.width = rect.width * scale - 2 * border;
    part.height = rect.height * scale - 2 * border;
    if (part.width <= 0 || part.height <= 0 || left + part.width > output.width || top + part.height > output.height) {
        return {};
    }
    for (int row = top; row < top + part.height; ++row) {
        for (int column = left; column < left + part.width; ++column) {
            part.pixels.push_back(output.at(column, row));
        }
    }
    return part;
}

// Whether the tree has the window of that caption in full screen: its "fullscreen_mode" follows
// its name.
bool full_screen(const std::string& tree, const std::string& caption) {
    const std::size_t named = tree.find("\"name\": \"" + caption + "\"");
    const std::size_t mode = named == std::string::npos ? named : tree.find("\"fullscreen_mode\": ", named);
    return mode != std::string::npos && tree.compare(mode, 20, "\"fullscreen_mode\": 1") == 0;
}

// Whether the window shows the menu's five lines on their points, drawn at the size sway gave it:
// its first frame, at the size it asked for, is shown cut to that size. `look`, where given, keeps
// the last look.
bool menu_shown(SwaySession& sway, int scale = 1, Image* look = nullptr) {
    Image window;
    const bool shown = eventually(
        [&] {
            const std::string tree = sway.tree();
            window = window_part(sway.capture(), tree, MENU_CAPTION, scale);
            return lines_at_their_points(window);
        },
        LOOKING);
    if (look) {
        *look = std::move(window);
    }
    return shown;
}

// The 2 × 2 blocks of the picture, from its corner, that hold more than one colour: none where a
// picture of half the size was blown up.
int mixed_blocks(const Image& image) {
    int mixed = 0;
    for (int y = 0; y + 1 < image.height; y += 2) {
        for (int x = 0; x + 1 < image.width; x += 2) {
            const Rgb corner = image.at(x, y);
            if (image.at(x + 1, y) != corner || image.at(x, y + 1) != corner || image.at(x + 1, y + 1) != corner) {
                ++mixed;
            }
        }
    }
    return mixed;
}

TEST(NativeWayland, TheMenuShowsItsFiveLinesAndEachDigitStartsItsAnimationWhichF11MakesFullScreen) {
    for (const auto& [key, caption] : {std::pair{"1", BODIES_CAPTION}, std::pair{"2", FIREWORKS_CAPTION}}) {
        SwaySession sway(1920, 1080);
        sway.start_program();
        ASSERT_TRUE(menu_shown(sway)) << sway.error_output();
        sway.press(key);
        ASSERT_TRUE(sway.wait_for_tree("\"name\": \"" + std::string(caption) + "\"")) << caption;
        EXPECT_TRUE(eventually([&] { return find_blobs(window_part(sway.capture(), sway.tree(), caption)).size() > 3; },
                               LOOKING))
            << caption << ": drawn";
        EXPECT_FALSE(full_screen(sway.tree(), caption)) << caption;
        sway.press("F11");
        EXPECT_TRUE(eventually([&] { return full_screen(sway.tree(), caption); }, LOOKING))
            << caption << ": full screen";
        sway.press("Escape");
        EXPECT_EQ(sway.wait_for_exit(), 0) << caption << sway.error_output();
    }
}

// Every screen of the program: the menu, and the one each digit leads to, by its caption.
constexpr std::pair<const char*, const char*> SCREENS[] = {
    {"", MENU_CAPTION}, {"1", BODIES_CAPTION}, {"2", FIREWORKS_CAPTION}};

// The program started in the session and, from its menu, on the screen that `key` leads to.
testing::AssertionResult started_on(SwaySession& sway, const char* key, const char* caption) {
    sway.start_program();
    if (!menu_shown(sway)) {
        return testing::AssertionFailure() << "no menu: " << sway.error_output();
    }
    if (*key != '\0') {
        sway.press(key);
    }
    if (!sway.wait_for_tree("\"name\": \"" + std::string(caption) + "\"")) {
        return testing::AssertionFailure() << caption << " never shown: " << sway.error_output();
    }
    return testing::AssertionSuccess();
}

// The close request, as the compositor sends it at a user's click or keys: an ending asked for, on
// every screen, and never taken for a lost compositor.
TEST(NativeWayland, TheCompositorsCloseEndsEveryScreenWithStatusZero) {
    for (const auto& [key, caption] : SCREENS) {
        SwaySession sway(1920, 1080);
        ASSERT_TRUE(started_on(sway, key, caption));
        sway.run({"swaymsg", "kill"});
        EXPECT_EQ(sway.wait_for_exit(), 0) << caption << sway.error_output();
        EXPECT_EQ(sway.error_output(), "") << caption;
    }
}

// The share of the picture's pixels that are not black.
double ink(const Image& image) {
    const auto inked = std::ranges::count_if(image.pixels, [](Rgb pixel) { return !pixel.is_black(); });
    return image.pixels.empty() ? 0 : static_cast<double>(inked) / static_cast<double>(image.pixels.size());
}

// The share of the later picture's pixels that are not black where the first picture's are.
double newly_inked(const Image& first, const Image& later) {
    std::size_t inked = 0;
    for (std::size_t i = 0; i < later.pixels.size(); ++i) {
        inked += !later.pixels[i].is_black() && first.pixels[i].is_black();
    }
    return later.pixels.empty() ? 0 : static_cast<double>(inked) / static_cast<double>(later.pixels.size());
}

// Each frame goes to whichever of the present's buffers the compositor has let go, which may hold
// a frame of some time before: what it missed since must be brought up to date, or the bodies
// would leave trails behind them on screen.
TEST(NativeWayland, TheBodiesLeaveNoTrails) {
    const char* caption = BODIES_CAPTION;
    SwaySession sway(1920, 1080);
    sway.start_program();
    ASSERT_TRUE(menu_shown(sway)) << sway.error_output();
    sway.press("1");
    ASSERT_TRUE(sway.wait_for_tree("\"name\": \"" + std::string(caption) + "\""));
    // Once the bodies show: the menu's lines may still be there when the caption has changed.
    Image first;
    ASSERT_TRUE(eventually(
        [&] {
            first = window_part(sway.capture(), sway.tree(), caption);
            return find_blobs(first).size() > 500;
        },
        LOOKING));
    // Until half as much ink as the first look's lies where that look had none: the bodies have
    // drifted off their first places, and trails would have kept those too.
    const double at_first = ink(first);
    double later = 0;
    const bool drifted = eventually(
        [&] {
            const Image part = window_part(sway.capture(), sway.tree(), caption);
            later = ink(part);
            return part.pixels.size() == first.pixels.size() && newly_inked(first, part) >= 0.5 * at_first;
        },
        LOOKING);
    EXPECT_TRUE(drifted) << "the bodies did not drift";
    EXPECT_LT(later, 1.5 * at_first) << "ink at first " << at_first << ", once the bodies drifted " << later;
    sway.press("Escape");
    EXPECT_EQ(sway.wait_for_exit(), 0);
    EXPECT_EQ(sway.error_output(), "");
}

// On an output at 200 %, the window's pixels are the output's: the menu's text is drawn at them,
// twice as tall as at 100 % and with edges of single pixels, not blown up from a picture of half
// the size.
TEST(NativeWayland, OnAnOutputAtTwiceTheScaleTheMenuIsDrawnAtTheOutputsPixels) {
    std::vector<Band> at_one;
    {
        SwaySession sway(1920, 1080);
        sway.start_program();
        Image window;
        ASSERT_TRUE(menu_shown(sway, 1, &window)) << sway.error_output();
        at_one = find_bands(window);
        sway.press("Escape");
        EXPECT_EQ(sway.wait_for_exit(), 0);
    }
    SwaySession sway({{3840, 2160, 2}});
    sway.start_program();
    // Judged on one look, the first of the menu on its points at the output's pixels: a look at
    // 3840 × 2160 holds four times the pixels, and another after it may come too late.
    Image window;
    int mixed = 0;
    const bool drawn = eventually(
        [&] {
            window = window_part(sway.capture(), sway.tree(), MENU_CAPTION, 2);
            mixed = mixed_blocks(window);
            return lines_at_their_points(window) && mixed > 1000;
        },
        2 * LOOKING);
    const std::vector<Band> at_two = find_bands(window);
    EXPECT_TRUE(drawn) << "the last look had " << at_two.size() << " lines and " << mixed
                       << " blocks of 2 x 2 pixels of more than one colour" << sway.error_output();
    ASSERT_EQ(at_two.size(), at_one.size());
    for (std::size_t i = 0; i < at_two.size(); ++i) {
        const int tall_at_one = at_one[i].bottom - at_one[i].top + 1;
        const int tall_at_two = at_two[i].bottom - at_two[i].top + 1;
        EXPECT_NEAR(tall_at_two, 2 * tall_at_one, 3) << "line " << i;
    }
    EXPECT_GT(mixed, 1000);
    sway.press("Escape");
    EXPECT_EQ(sway.wait_for_exit(), 0);
    EXPECT_EQ(sway.error_output(), "");
}

// Two outputs of different sizes: the window is whole on one; F11 fills exactly that one and gives
// the window back there; moved to the other output, F11 fills that one. Nothing is said on stderr.
TEST(NativeWayland, OnTwoOutputsF11FillsTheOneTheWindowIsOnInEachAnimation) {
    const std::vector<SwaySession::Output> pairs[] = {{{1920, 1080}, {2560, 1440}}, {{1920, 1080}, {1366, 768}}};
    for (const auto& outputs : pairs) {
        for (const auto& [key, caption] : {std::pair{"1", BODIES_CAPTION}, std::pair{"2", FIREWORKS_CAPTION}}) {
            const std::string where = std::string(caption) + " beside a " + std::to_string(outputs[1].width) + " x " +
                                      std::to_string(outputs[1].height) + " output";
            SwaySession sway(outputs);
            sway.start_program();
            ASSERT_TRUE(menu_shown(sway)) << where << sway.error_output();
            sway.press(key);
            ASSERT_TRUE(sway.wait_for_tree("\"name\": \"" + std::string(caption) + "\"")) << where;
            const Rect first = rect_of(sway.tree(), "HEADLESS-1");
            const Rect second = rect_of(sway.tree(), "HEADLESS-2");
            ASSERT_EQ(second.x, first.width) << where << ": the outputs side by side";
            // sway opens the window on the output it has focused, which its release decides.
            const Rect windowed = rect_of(sway.tree(), caption);
            const bool on_first = first.contains(windowed);
            const Rect& own = on_first ? first : second;
            const Rect& other = on_first ? second : first;
            const char* other_name = on_first ? "HEADLESS-2" : "HEADLESS-1";
            ASSERT_TRUE(own.contains(windowed)) << where << ": whole on one output";
            sway.press("F11");
            EXPECT_TRUE(eventually([&] { return rect_of(sway.tree(), caption) == own; }, LOOKING))
                << where << ": F11 fills its output";
            sway.press("F11");
            EXPECT_TRUE(eventually([&] { return rect_of(sway.tree(), caption) == windowed; }, LOOKING))
                << where << ": back to its size on its output";
            sway.run({"swaymsg", "move", "container", "to", "output", other_name});
            EXPECT_TRUE(eventually([&] { return other.contains(rect_of(sway.tree(), caption)); }, LOOKING))
                << where << ": moved";
            // The program hears of the move (its surface entering the other output) once sway
            // shows it there, which may be after the tree says so: an F11 before that would fill
            // the output it was on.
            EXPECT_TRUE(eventually(
                [&] { return find_blobs(window_part(sway.capture(), sway.tree(), caption)).size() > 3; }, LOOKING))
                << where << ": drawn on the other output";
            sway.run({"swaymsg", "focus", "output", other_name});
            EXPECT_TRUE(eventually([&] { return focused(sway.tree(), caption); }, LOOKING)) << where << ": focused";
            sway.press("F11");
            Rect filled{0, 0, 0, 0};
            EXPECT_TRUE(eventually([&] { return (filled = rect_of(sway.tree(), caption)) == other; }, LOOKING))
                << where << ": F11 fills the other output, not " << filled;
            sway.press("Escape");
            EXPECT_EQ(sway.wait_for_exit(), 0) << where;
            EXPECT_EQ(sway.error_output(), "") << where;
        }
    }
}

// As a lost X display does: status 1 and one line, on every screen.
TEST(NativeWayland, TheCompositorsDeathEndsEveryScreenWithStatusOneAndOneLine) {
    for (const auto& [key, caption] : SCREENS) {
        SwaySession sway(1920, 1080);
        ASSERT_TRUE(started_on(sway, key, caption));
        sway.kill_compositor();
        EXPECT_EQ(sway.wait_for_exit(), 1) << caption;
        EXPECT_EQ(sway.error_output(), "animacoes: the connection to the display was lost\n") << caption;
    }
}

}  // namespace
