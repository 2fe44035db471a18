// The two animations in a real window: captions, what is drawn, how it moves, endings.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using namespace e2e;

void enter(Program& program, const char* key, std::initializer_list<const char*> modifiers, const char* caption) {
    ASSERT_TRUE(program.choose(key, modifiers, caption)) << program.caption() << program.error_output();
}

TEST(CelestialBodies, AboutAThousandGreyDiscsDriftSlowlyUntilEscape) {
    Program program;
    enter(program, "1", {}, "Movimento dos Astros Celestes");
    expect_about_a_thousand_grey_discs_drifting_slowly(program);
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(CelestialBodies, StartOnShiftOneAndEndOnTheCloseRequest) {
    Program program;
    enter(program, "1", {"Shift_L"}, "Movimento dos Astros Celestes");
    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
}

TEST(Fireworks, YellowOrangeAndRedDiscsRiseUntilEscape) {
    Program program;
    enter(program, "2", {}, "Fogos de Artifício");
    expect_discs_of_the_fireworks_colours_rising(program);
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Fireworks, EndOnTheCloseRequest) {
    Program program;
    enter(program, "2", {}, "Fogos de Artifício");
    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
}

// Named on the command line, the animation is the window's first caption and first picture, and
// the menu never shows: every look over the window's first second finds the animation's caption,
// and never the menu's lines; then the animation is drawn as its digit starts it.
TEST(Animation, NamedOnTheCommandLineItIsTheWindowsFirstCaptionAndPictureAndTheMenuNeverShows) {
    const struct {
        const char* name;
        const char* caption;
        void (*expect_drawn)(Program&);
    } animations[] = {
        {"celestial-bodies", BODIES_CAPTION, expect_about_a_thousand_grey_discs_drifting_slowly},
        {"fireworks", FIREWORKS_CAPTION, expect_discs_of_the_fireworks_colours_rising},
    };
    for (const auto& animation : animations) {
        Program program(x_server(), ANIMACOES_EXECUTABLE, {}, {"--animation", animation.name});
        ASSERT_TRUE(program.wait_for_window()) << animation.name << program.error_output();
        EXPECT_EQ(program.caption(), animation.caption) << "the first caption";
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < scaled(1s)) {
            const Image picture = program.capture();
            ASSERT_EQ(program.caption(), animation.caption) << animation.name;
            ASSERT_FALSE(lines_at_their_points(picture)) << animation.name << ": the menu";
        }
        // The fireworks start from an empty sky, and their first may rise only after a second.
        animation.expect_drawn(program);
        EXPECT_TRUE(ends_on_escape(program)) << animation.name;
    }
}

TEST(LongRun, ResidentMemoryStaysFlatInEachAnimation) {
    for (const auto& [key, caption] :
         {std::pair{"1", "Movimento dos Astros Celestes"}, std::pair{"2", "Fogos de Artifício"}}) {
        Program program;
        enter(program, key, {}, caption);
        // Warm-up: the first frames map the framebuffer and fill SDL's and the list's buffers.
        let_run(2000ms);
        const long before = program.resident_kib();
        let_run(6000ms);
        const long after = program.resident_kib();
        ASSERT_GT(before, 0);
        EXPECT_LE(after - before, 512) << caption << ": " << before << " KiB, then " << after << " KiB";
        EXPECT_TRUE(ends_on_escape(program)) << caption;
    }
}

struct AnimationScreen {
    const char* key;
    const char* caption;
    bool (*drawn)(Rgb);
};

const AnimationScreen ANIMATION_SCREENS[] = {
    {"1", "Movimento dos Astros Celestes", is_grey_body},
    {"2", "Fogos de Artifício",
     [](Rgb pixel) { return std::ranges::find(FIREWORK_COLOURS, pixel) != std::end(FIREWORK_COLOURS); }},
};

// The one-colour patches wholly inside an image, and how many of them are round.
struct Patches {
    int whole = 0;
    int round = 0;
};

Patches patches(const Image& image) {
    Patches found;
    for (const Blob& blob : find_blobs(image)) {
        if (blob.one_colour && inside(blob, image)) {
            ++found.whole;
            found.round += blob.width() == blob.height();
        }
    }
    return found;
}

// Only the animation's colours on black.
bool only_the_animation(const Image& image, const AnimationScreen& screen) {
    return std::ranges::all_of(image.pixels, [&](Rgb pixel) { return pixel.is_black() || screen.drawn(pixel); });
}

// The window's picture once it shows ten discs whole and nothing but the animation, or the last one
// taken after the limit: a firework is born cut by the bottom edge, a loaded machine may keep the
// program from its next frame for a while, openbox draws its restoring's outline over the window
// for a moment, and among the first few fireworks in flight one chance overlap would be too large
// a share to judge by. A disc left from an earlier frame stays on screen, so it is still seen after
// the wait.
Image capture_with_ten_whole_discs(Program& program, const AnimationScreen& screen) {
    Image image;
    eventually(
        [&] {
            image = program.capture();
            return only_the_animation(image, screen) && patches(image).whole >= 10;
        },
        5s);
    return image;
}

// The window shows a whole and current frame of the animation: nothing but its colours on black,
// and no disc left from an earlier frame, which would make a trail of two: each patch is one disc.
void expect_whole_current_frame(const Image& image, const AnimationScreen& screen) {
    EXPECT_TRUE(only_the_animation(image, screen)) << screen.caption << ": something else than the animation is shown";
    const Patches found = patches(image);
    EXPECT_GT(found.whole, 0) << screen.caption << ": nothing drawn";
    EXPECT_GE(found.round * 10, found.whole * 8)
        << screen.caption << ": " << found.round << " of " << found.whole << " patches round";
}

// Another window passing over ours: what it covered is drawn again within a frame or two.
TEST(Cover, AWindowMappedOverOursAndTakenAwayLeavesNoHoleAndNoStaleDiscInEitherAnimation) {
    for (const AnimationScreen& screen : ANIMATION_SCREENS) {
        Program program;
        enter(program, screen.key, {}, screen.caption);
        ASSERT_TRUE(eventually([&] { return !find_blobs(program.capture()).empty(); }, 5s));
        program.cover({300, 200, 900, 600});
        const Image image = capture_with_ten_whole_discs(program, screen);
        const auto left = std::ranges::count(image.pixels, COVER_COLOUR);
        EXPECT_EQ(left, 0) << screen.caption << ": the covering window is still shown";
        expect_whole_current_frame(image, screen);
        EXPECT_TRUE(ends_on_escape(program)) << screen.caption;
    }
}

// Minimized, an animation goes on moving its objects unseen; restored, it shows a whole and
// current frame at once, and the keys act as always.
TEST(Minimized, EachAnimationRestoredShowsAWholeCurrentFrameAndStillEndsOnEscape) {
    XServer server({1920, 1080, 24, true, 0});
    for (const AnimationScreen& screen : ANIMATION_SCREENS) {
        Program program(server);
        enter(program, screen.key, {}, screen.caption);
        ASSERT_TRUE(eventually([&] { return !find_blobs(program.capture()).empty(); }, 5s));
        ASSERT_TRUE(program.minimize()) << screen.caption;
        let_run(500ms);
        ASSERT_TRUE(program.restore()) << screen.caption;
        // openbox animates the restoring for a moment before the window is on screen.
        expect_whole_current_frame(capture_with_ten_whole_discs(program, screen), screen);
        EXPECT_TRUE(ends_on_escape(program)) << screen.caption;
        EXPECT_EQ(program.error_output(), "") << screen.caption;
    }
}

// A tiling window manager, or a smaller screen, resizes even a window of fixed size.
TEST(Resize, EachAnimationGoesOnDrawingInTheWindowsNewSizeUntilEscape) {
    const struct {
        const char* key;
        const char* caption;
    } screens[] = {{"1", "Movimento dos Astros Celestes"}, {"2", "Fogos de Artifício"}};
    for (const auto& screen : screens) {
        Program program;
        enter(program, screen.key, {}, screen.caption);
        for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{scene::WIDTH, scene::HEIGHT}}) {
            program.resize(width, height);
            Image before;
            ASSERT_TRUE(eventually(
                [&] {
                    before = program.capture();
                    return before.width == width && before.height == height;
                },
                5s));
            // The picture goes on changing, over the whole of the new size.
            const bool changing = eventually(
                [&] {
                    const Image now = program.capture();
                    return now.width == width && now != before && !find_blobs(now).empty();
                },
                5s);
            EXPECT_TRUE(changing) << screen.caption << " froze at " << width << " x " << height;
        }
        EXPECT_TRUE(ends_on_escape(program)) << screen.caption;
    }
}

}  // namespace
