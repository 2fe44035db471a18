// The menu as the real-window suites expect it: its five lines on their points, at its size.
#include "expect_menu.h"

#include "expect_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

}  // namespace

// A window manager that grants the window's fit to its frame only after SDL has stopped waiting
// (mutter, under load) shows a corner of the frame drawn at the old size until the program has drawn
// at the new.
Image menu_at_its_size(Program& program) { return still_menu(program, 5s); }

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

}  // namespace e2e
