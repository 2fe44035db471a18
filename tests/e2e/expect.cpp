// What the real-window suites expect alike: the scene's place in a window, the menu's rows, the
// bodies' shades, the ordinary ending.
#include "expect.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// The window's picture once it shows the menu's lines on their points, the same in two looks in a
// row: the menu draws once and then shows a still picture, and under Wine a look can come while the
// window shows only part of a frame (four lines once, on a loaded machine); the last look after
// `limit` otherwise.
Image still_menu(Program& program, std::chrono::milliseconds limit) {
    Image image, before;
    eventually(
        [&] {
            before = std::move(image);
            image = program.capture();
            return lines_at_their_points(image) && image == before;
        },
        limit);
    return image;
}

double median(std::vector<double> values) {
    std::ranges::nth_element(values, values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2));
    return values[values.size() / 2];
}

// How far each whole disc of `later` lies from the nearest of `before` of its shade and size, for
// those within `reach` of one.
std::vector<double> drifts(const std::vector<Blob>& before, const Image& later, double reach) {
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
        if (nearest < reach) {
            moves.push_back(nearest);
        }
    }
    return moves;
}

}  // namespace

Scene scene_in(int width, int height) {
    const double scale =
        std::min(static_cast<double>(width) / scene::WIDTH, static_cast<double>(height) / scene::HEIGHT);
    const int scene_width = std::min(width, static_cast<int>(std::lround(scene::WIDTH * scale)));
    const int scene_height = std::min(height, static_cast<int>(std::lround(scene::HEIGHT * scale)));
    return {scale, {(width - scene_width) / 2, (height - scene_height) / 2, scene_width, scene_height}};
}

Scene screen_scene_in(int width, int height) { return {scene_in(width, height).scale, {0, 0, width, height}}; }

bool lines_at_their_points(const Image& image) {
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

// A window manager that grants the window's fit to its frame only after SDL has stopped waiting
// (mutter, under load) shows a corner of the frame drawn at the old size until the program has drawn
// at the new.
Image menu_at_its_size(Program& program) { return still_menu(program, 5s); }

bool is_grey_body(Rgb pixel) { return pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 100; }

bool is_firework(const Blob& blob) { return blob.colour.r == 255 && blob.colour.b == 0; }

bool shows_bodies_over(const Image& image) {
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

bool shows_fireworks_alone(const Image& image) {
    const std::vector<Blob> blobs = find_blobs(image);
    return !blobs.empty() && std::ranges::all_of(blobs, is_firework);
}

testing::AssertionResult ends_on_escape(Program& program) {
    program.press("Escape");
    const std::optional<int> status = program.wait_for_exit();
    if (status == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "Escape ended with " << (status ? std::to_string(*status) : "no ending")
                                       << "; stderr: " << program.error_output();
}

int tallest_line(Program& program) {
    const Image image = still_menu(program, 10s);
    if (!lines_at_their_points(image)) {
        return 0;
    }
    int tallest = 0;
    for (const Band& band : find_bands(image)) {
        tallest = std::max(tallest, band.bottom - band.top + 1);
    }
    return tallest;
}

bool inside(const Blob& blob, const Image& image) {
    return blob.left > 0 && blob.top > 0 && blob.right < image.width - 1 && blob.bottom < image.height - 1;
}

void expect_five_white_lines_centred(Program& program) {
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

void expect_about_a_thousand_grey_discs_drifting_slowly(Program& program) {
    expect_about_a_thousand_grey_discs_drifting_slowly([&] { return program.capture(); });
}

void expect_about_a_thousand_grey_discs_drifting_slowly(const Look& look) {
    using clock = std::chrono::steady_clock;
    Image first;
    clock::time_point first_taken;
    // The caption changes before the first frame of the bodies is shown, and under Wine a look may
    // still catch a few of the menu's pixels in the first frames: the first look is of the bodies
    // alone.
    auto bodies_alone = [](const Image& image) {
        return std::ranges::all_of(image.pixels, [](Rgb pixel) { return pixel.is_black() || is_grey_body(pixel); });
    };
    eventually(
        [&] {
            first_taken = clock::now();
            first = look();
            return find_blobs(first).size() > 500 && bodies_alone(first);
        },
        10s);
    const std::vector<Blob> before = find_blobs(first);
    ASSERT_GT(before.size(), 500u) << "no frame of the bodies";
    for (Rgb pixel : first.pixels) {
        ASSERT_TRUE(pixel.is_black() || is_grey_body(pixel))
            << "shade (" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ")";
    }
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

    // Looked at again until most discs are found again, of their shade and size, within the 42 px a
    // second that they drift at most, and have drifted: a loaded machine draws fewer frames a
    // second, and the time is the time since the first look began.
    Image later;
    std::vector<double> moves;
    double seconds = 0;
    eventually(
        [&] {
            later = look();
            seconds = std::chrono::duration<double>(clock::now() - first_taken).count();
            moves = drifts(before, later, 45 * seconds);
            return moves.size() > 500 && median(moves) > 3;
        },
        10s);
    ASSERT_NE(later, first) << "the field did not move";
    ASSERT_GT(moves.size(), 500u) << "most discs drift, none jumps";
    const double drift = median(moves);
    EXPECT_GT(drift, 3) << "the field moved, but slowly";
    EXPECT_LT(drift, 35 * seconds) << "the field moved, but slowly";
}

void expect_discs_of_the_fireworks_colours_rising(Program& program) {
    expect_discs_of_the_fireworks_colours_rising([&] { return program.capture(); });
}

void expect_discs_of_the_fireworks_colours_rising(const Look& look) {
    Image first;
    int round_discs = 0, whole = 0;
    // The caption changes before the first frame is shown, over the menu's grey text. Ten
    // fireworks at least, as a second after the start: with four, one pair that overlaps was a
    // quarter of them. Of nine, two overlapping was too many in one look under Wine: a later
    // look has them apart, where shapes that are not discs never are.
    auto fireworks_shown = [&] {
        const std::vector<Blob> blobs = find_blobs(first = look());
        round_discs = whole = 0;
        for (const Blob& blob : blobs) {
            if (blob.one_colour && inside(blob, first)) {
                ++whole;
                round_discs += blob.width() == blob.height() && blob.width() >= 7 && blob.width() <= 13;
            }
        }
        return blobs.size() >= 10 && round_discs * 10 >= whole * 8 && std::ranges::none_of(blobs, [](const Blob& blob) {
                   return blob.colour.r == blob.colour.g && blob.colour.g == blob.colour.b;
               });
    };
    ASSERT_TRUE(eventually(fireworks_shown, 10s))
        << "no frame of ten fireworks alone, four in five of them discs of radius 3 to 6 (a few overlap): the last "
           "look had "
        << round_discs << " round of " << whole << " whole";
    for (Rgb pixel : first.pixels) {
        ASSERT_TRUE(pixel.is_black() || std::ranges::find(FIREWORK_COLOURS, pixel) != std::end(FIREWORK_COLOURS))
            << "colour (" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ")";
    }
    const std::vector<Blob> before = find_blobs(first);

    // Looked at again until three fireworks have moved up or down: the same disc, of its colour and
    // width at its column, higher or lower than in the first look. One lower may be another firework
    // launched since in the same column, as one in several hundred launches is: the fireworks rise
    // where most of those found rose.
    int rose = 0;
    std::vector<double> sank;
    eventually(
        [&] {
            const Image later = look();
            rose = 0;
            sank.clear();
            for (const Blob& blob : find_blobs(later)) {
                for (const Blob& old : before) {
                    if (blob.one_colour && old.one_colour && inside(blob, later) && inside(old, first) &&
                        old.colour == blob.colour && old.width() == blob.width() && old.centre_x() == blob.centre_x()) {
                        rose += blob.centre_y() < old.centre_y();
                        if (blob.centre_y() > old.centre_y()) {
                            sank.push_back(blob.centre_x());
                        }
                    }
                }
            }
            return rose + static_cast<int>(sank.size()) >= 3;
        },
        5s);
    EXPECT_GT(rose, 0) << "no firework rose between the two looks";
    if (static_cast<std::size_t>(rose) <= 2 * sank.size()) {
        for (const double x : sank) {
            ADD_FAILURE() << "a firework at x = " << x << " sank, where " << rose << " rose";
        }
    }
}

}  // namespace e2e
