// What the real-window suites expect alike: the scene's place in a window, the menu's rows, the
// bodies' shades, the ordinary ending.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace e2e {

inline constexpr const char* MENU_CAPTION = "Escolha uma Animação";
inline constexpr const char* BODIES_CAPTION = "Movimento dos Astros Celestes";
inline constexpr const char* FIREWORKS_CAPTION = "Fogos de Artifício";

// The rows of the scene that the menu's five lines are centred on.
constexpr int LINE_ROWS[] = {270, 540, 590, 1030, 1055};

// Where the scene lies in a window of the given size: one uniform scale, centred.
struct Scene {
    double scale;
    Rect area;
};

inline Scene scene_in(int width, int height) {
    const double scale =
        std::min(static_cast<double>(width) / scene::WIDTH, static_cast<double>(height) / scene::HEIGHT);
    const int scene_width = std::min(width, static_cast<int>(std::lround(scene::WIDTH * scale)));
    const int scene_height = std::min(height, static_cast<int>(std::lround(scene::HEIGHT * scale)));
    return {scale, {(width - scene_width) / 2, (height - scene_height) / 2, scene_width, scene_height}};
}

// Where an animation's scene lies on a screen of any shape, a host's window or a full screen: at the
// scale at which the 16:9 scene fits, widened or heightened over all of it.
inline Scene screen_scene_in(int width, int height) { return {scene_in(width, height).scale, {0, 0, width, height}}; }

// Whether the picture holds the menu's five lines, each on its point in a scene of the picture's size.
inline bool lines_at_their_points(const Image& image) {
    const std::vector<Band> bands = find_bands(image);
    if (bands.size() != 5) {
        return false;
    }
    const Scene scene = scene_in(image.width, image.height);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (std::abs((bands[i].left + bands[i].right) / 2.0 - (scene.area.x + 960 * scene.scale)) > 2 ||
            std::abs((bands[i].top + bands[i].bottom) / 2.0 - (scene.area.y + LINE_ROWS[i] * scene.scale)) > 6) {
            return false;
        }
    }
    return true;
}

// The window's picture once the menu's lines are on their points, or the last look after 5 s.
// A look can come early: under Wine a first frame may hold less than the whole menu (four lines
// once, on a loaded machine), and a window manager that grants the window's fit to its frame only
// after SDL has stopped waiting (mutter, under load) shows a corner of the frame drawn at the old
// size until the program has drawn at the new.
inline Image menu_at_its_size(Program& program) {
    Image image;
    eventually([&] { return lines_at_their_points(image = program.capture()); }, 5s);
    return image;
}

// A celestial body's shade: a grey of 100 to 255.
inline bool is_grey_body(Rgb pixel) { return pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 100; }

// A firework's disc: yellow, orange or red.
inline bool is_firework(const Blob& blob) { return blob.colour.r == 255 && blob.colour.b == 0; }

// Celestial bodies drawn, and spread over the whole picture, a screen whose shape the scene takes
// (a host's window, a full screen): their ink reaches within 1 % (2 px at least) of each edge.
inline bool shows_bodies_over(const Image& image) {
    const std::vector<Blob> blobs = find_blobs(image);
    if (blobs.size() < 100 || !std::ranges::all_of(blobs, [](const Blob& blob) { return is_grey_body(blob.colour); })) {
        return false;
    }
    const int margin_x = std::max(2, image.width / 100), margin_y = std::max(2, image.height / 100);
    return std::ranges::any_of(blobs, [&](const Blob& blob) { return blob.left < margin_x; }) &&
           std::ranges::any_of(blobs, [&](const Blob& blob) { return blob.top < margin_y; }) &&
           std::ranges::any_of(blobs, [&](const Blob& blob) { return blob.right >= image.width - margin_x; }) &&
           std::ranges::any_of(blobs, [&](const Blob& blob) { return blob.bottom >= image.height - margin_y; });
}

// Fireworks drawn, and nothing but fireworks.
inline bool shows_fireworks_alone(const Image& image) {
    const std::vector<Blob> blobs = find_blobs(image);
    return !blobs.empty() && std::ranges::all_of(blobs, is_firework);
}

// Escape, then the ordinary ending with status 0; what the program said on stderr otherwise.
inline testing::AssertionResult ends_on_escape(Program& program) {
    program.press("Escape");
    const std::optional<int> status = program.wait_for_exit();
    if (status == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "Escape ended with " << (status ? std::to_string(*status) : "no ending")
                                       << "; stderr: " << program.error_output();
}

// The tallest of the menu's five lines, once they are on screen; 0 if they never are.
inline int tallest_line(Program& program) {
    std::vector<Band> bands;
    if (!eventually([&] { return (bands = find_bands(program.capture())).size() == 5; }, 10s)) {
        return 0;
    }
    int tallest = 0;
    for (const Band& band : bands) {
        tallest = std::max(tallest, band.bottom - band.top + 1);
    }
    return tallest;
}

// Whether a patch lies wholly inside the picture, not cut by its edge.
inline bool inside(const Blob& blob, const Image& image) {
    return blob.left > 0 && blob.top > 0 && blob.right < image.width - 1 && blob.bottom < image.height - 1;
}

inline const Rgb FIREWORK_COLOURS[] = {{255, 255, 0}, {255, 165, 0}, {255, 0, 0}};

// The menu, once shown, at the scene's own size: its caption, and five white lines on black,
// each centred on its row, lines 4 and 5 apart.
inline void expect_five_white_lines_centred(Program& program) {
    EXPECT_EQ(program.caption(), MENU_CAPTION);
    const Image image = menu_at_its_size(program);
    const std::vector<Band> bands = find_bands(image);
    ASSERT_EQ(image.width, scene::WIDTH);
    ASSERT_EQ(image.height, scene::HEIGHT);

    bool white = false;
    for (Rgb pixel : image.pixels) {
        ASSERT_TRUE(pixel.r == pixel.g && pixel.g == pixel.b) << "text is white on black";
        white = white || pixel.r == 255;
    }
    EXPECT_TRUE(white);
    ASSERT_EQ(bands.size(), 5u) << "five lines, lines 4 and 5 not touching";
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_NEAR((bands[i].left + bands[i].right) / 2.0, 960, 2) << "line " << i + 1;
        EXPECT_NEAR((bands[i].top + bands[i].bottom) / 2.0, LINE_ROWS[i], 6) << "line " << i + 1;
    }
    EXPECT_LT(bands[3].bottom, bands[4].top - 1);
}

// The bodies, once their caption shows: 750 to 1000 grey discs, nearly all at most 11 px across,
// that drift, each found again within a second's drift.
inline void expect_about_a_thousand_grey_discs_drifting_slowly(Program& program) {
    Image first;
    ASSERT_TRUE(eventually([&] { return find_blobs(first = program.capture()).size() > 500; }, 5s));
    // Under Wine a look may still catch a few of the menu's pixels in the first frames; the field
    // is then of the bodies alone within a moment.
    auto bodies_alone = [](const Image& image) {
        return std::ranges::all_of(image.pixels, [](Rgb pixel) { return pixel.is_black() || is_grey_body(pixel); });
    };
    if (!bodies_alone(first)) {
        eventually([&] { return bodies_alone(first = program.capture()); }, 2s);
    }
    for (Rgb pixel : first.pixels) {
        ASSERT_TRUE(pixel.is_black() || is_grey_body(pixel))
            << "shade (" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ")";
    }
    const std::vector<Blob> before = find_blobs(first);
    // Overlapping discs merge into one patch; a few sit wholly under others.
    EXPECT_GT(before.size(), 750u);
    EXPECT_LE(before.size(), 1000u);
    // Two discs of one shade that overlap make a wider patch, but seldom.
    int single = 0, small = 0;
    for (const Blob& blob : before) {
        if (blob.one_colour && inside(blob, first)) {
            ++single;
            small += blob.width() <= 11 && blob.height() <= 11;
        }
    }
    EXPECT_GE(small * 100, single * 98) << small << " of " << single << " discs at most 11 px across";

    const auto start = std::chrono::steady_clock::now();
    let_run(1000ms);
    const Image later = program.capture();
    // A run slowed down for a sanitizer lets the field drift longer.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(later, first) << "the field did not move";
    // Each disc is found again, of its shade and size, within the 42 px that a second of
    // drift allows at most.
    std::vector<double> moves;
    for (const Blob& blob : find_blobs(later)) {
        if (!blob.one_colour || !inside(blob, later)) {
            continue;
        }
        double nearest = 1e9;
        for (const Blob& old : before) {
            if (old.one_colour && old.colour == blob.colour && old.width() == blob.width() &&
                old.height() == blob.height()) {
                nearest =
                    std::min(nearest, std::hypot(old.centre_x() - blob.centre_x(), old.centre_y() - blob.centre_y()));
            }
        }
        if (nearest < 45 * seconds) {
            moves.push_back(nearest);
        }
    }
    ASSERT_GT(moves.size(), 500u) << "most discs drift, none jumps";
    std::ranges::nth_element(moves, moves.begin() + static_cast<std::ptrdiff_t>(moves.size() / 2));
    const double median = moves[moves.size() / 2];
    EXPECT_GT(median, 3) << "the field moved, but slowly";
    EXPECT_LT(median, 35 * seconds) << "the field moved, but slowly";
}

// The fireworks, once their caption shows: round yellow, orange and red discs that rise.
inline void expect_discs_of_the_fireworks_colours_rising(Program& program) {
    Image first;
    // The caption changes before the first frame is shown, over the menu's grey text. Ten
    // fireworks at least, as a second after the start: with four, one pair that overlaps was a
    // quarter of them.
    auto fireworks_shown = [&] {
        const std::vector<Blob> blobs = find_blobs(first = program.capture());
        return blobs.size() >= 10 && std::ranges::none_of(blobs, [](const Blob& blob) {
                   return blob.colour.r == blob.colour.g && blob.colour.g == blob.colour.b;
               });
    };
    ASSERT_TRUE(eventually(fireworks_shown, 10s)) << "no frame of fireworks alone";
    for (Rgb pixel : first.pixels) {
        ASSERT_TRUE(pixel.is_black() || std::ranges::find(FIREWORK_COLOURS, pixel) != std::end(FIREWORK_COLOURS))
            << "colour (" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ")";
    }
    const std::vector<Blob> before = find_blobs(first);
    int round_discs = 0, whole = 0;
    for (const Blob& blob : before) {
        if (blob.one_colour && inside(blob, first)) {
            ++whole;
            round_discs += blob.width() == blob.height() && blob.width() >= 7 && blob.width() <= 13;
        }
    }
    EXPECT_GE(round_discs * 10, whole * 8) << "discs of radius 3 to 6, a few overlapping";

    let_run(200ms);
    const Image later = program.capture();
    int rose = 0;
    for (const Blob& blob : find_blobs(later)) {
        for (const Blob& old : before) {
            if (blob.one_colour && old.one_colour && inside(blob, later) && inside(old, first) &&
                old.colour == blob.colour && old.width() == blob.width() && old.centre_x() == blob.centre_x()) {
                EXPECT_LT(blob.centre_y(), old.centre_y()) << "a firework at x = " << blob.centre_x() << " sank";
                rose += blob.centre_y() < old.centre_y();
            }
        }
    }
    EXPECT_GT(rose, 0) << "no firework rose between the two looks";
}

}  // namespace e2e
