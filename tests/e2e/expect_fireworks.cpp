// The fireworks as the real-window suites expect them: their colours, their discs, their rise.
#include "expect_fireworks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace e2e {

bool is_firework(const Blob& blob) { return blob.colour.r == 255 && blob.colour.b == 0; }

bool shows_fireworks_alone(const Image& image) {
    const std::vector<Blob> blobs = find_blobs(image);
    return !blobs.empty() && std::ranges::all_of(blobs, is_firework);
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
    // Looked at again until three fireworks have moved up or down between two looks in a row: the
    // same disc, of its colour and width at its column, higher or lower than in the look before. A
    // firework crosses the screen in one to four seconds, which a loaded machine's looks can take
    // between them: each look is held against the one just before it. One lower may be another
    // firework launched since in the same column, as one in several hundred launches is: the
    // fireworks rise where most of those found rose.
    Image earlier = std::move(first);
    std::vector<Blob> before = find_blobs(earlier);
    int rose = 0;
    std::vector<double> sank;
    eventually(
        [&] {
            Image later = look();
            std::vector<Blob> after = find_blobs(later);
            rose = 0;
            sank.clear();
            for (const Blob& blob : after) {
                for (const Blob& old : before) {
                    if (blob.one_colour && old.one_colour && inside(blob, later) && inside(old, earlier) &&
                        old.colour == blob.colour && old.width() == blob.width() && old.centre_x() == blob.centre_x()) {
                        rose += blob.centre_y() < old.centre_y();
                        if (blob.centre_y() > old.centre_y()) {
                            sank.push_back(blob.centre_x());
                        }
                    }
                }
            }
            earlier = std::move(later);
            before = std::move(after);
            return rose + static_cast<int>(sank.size()) >= 3;
        },
        10s);
    EXPECT_GT(rose, 0) << "no firework rose between the two looks";
    if (static_cast<std::size_t>(rose) <= 2 * sank.size()) {
        for (const double x : sank) {
            ADD_FAILURE() << "a firework at x = " << x << " sank, where " << rose << " rose";
        }
    }
}

}  // namespace e2e
