// The celestial bodies as the real-window suites expect them: their shades, their spread, their drift.
#include "expect_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace e2e {
namespace {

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

bool is_grey_body(Rgb pixel) { return pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 100; }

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

}  // namespace e2e
