// The menu in a real window: caption, five centred lines, keys that do nothing, endings.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace e2e;

TEST(Menu, ShowsFiveWhiteLinesCentredOnTheirRowsAndEndsOnEscape) {
    Program program;
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    expect_five_white_lines_centred(program);
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Menu, IgnoresKeypadDigitsOtherKeysAndReleasesThenActsOnDigitOne) {
    Program program;
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    for (const char* key : {"KP_1", "KP_2", "KP_End", "KP_Down", "a", "3", "Return", "space", "q"}) {
        program.press(key);
    }
    program.press("1", {"Control_L"});
    // Had any key before it acted, the caption would now be another or the program gone.
    ASSERT_TRUE(program.wait_for_caption("Movimento dos Astros Celestes")) << program.caption();
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Menu, EndsWithStatusZeroOnTheCloseRequest) {
    Program program;
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
}

TEST(Menu, IsDrawnWholeAgainAfterTheWindowWasMadeSmallerAndLargerAndStillActs) {
    Program program;
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    program.resize(1280, 720);
    ASSERT_TRUE(eventually([&] { return program.capture().width == 1280; }, 5s));
    program.resize(scene::WIDTH, scene::HEIGHT);
    // Lines 4 and 5 lie in the part the smaller window lost: only a menu drawn anew shows them.
    const bool whole = eventually(
        [&] {
            const Image image = program.capture();
            return image.width == scene::WIDTH && find_bands(image).size() == 5;
        },
        5s);
    EXPECT_TRUE(whole);
    program.press("2");
    EXPECT_TRUE(program.wait_for_caption("Fogos de Artifício")) << program.caption();
    EXPECT_TRUE(ends_on_escape(program));
}

// A still menu presents nothing once shown; minimized and restored, or uncovered, it is shown
// whole again.
TEST(Menu, IsShownWholeAgainWhenRestoredOrUncoveredAndStillActs) {
    XServer server({1920, 1080, 24, true, 0});
    Program program(server);
    ASSERT_TRUE(program.wait_for_window());
    auto whole = [&] { return eventually([&] { return find_bands(program.capture()).size() == 5; }, 5s); };
    ASSERT_TRUE(whole());
    ASSERT_TRUE(program.minimize());
    ASSERT_TRUE(program.restore());
    EXPECT_TRUE(whole()) << "restored";
    program.cover({0, 0, 1920, 1080});
    EXPECT_TRUE(whole()) << "uncovered";
    EXPECT_EQ(std::ranges::count(program.capture().pixels, COVER_COLOUR), 0);
    program.press("2");
    EXPECT_TRUE(program.wait_for_caption("Fogos de Artifício")) << program.caption();
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Menu, TakesADigitAfterAFloodOfFiveThousandKeyPresses) {
    Program program;
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    for (int i = 0; i < 5000; ++i) {
        program.press(i % 2 ? "a" : "KP_2");
    }
    program.press("2");
    EXPECT_TRUE(program.wait_for_caption("Fogos de Artifício")) << program.caption();
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(Menu, WindowCarriesTheIconOfDiscsOnBlack) {
    Program program;
    ASSERT_TRUE(program.wait_for_window()) << program.error_output();
    const Image icon = program.icon();
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    EXPECT_TRUE(icon.at(0, 0).is_black());
    const Rgb expected[] = {{255, 255, 255}, {200, 200, 200}, {255, 0, 0}, {255, 165, 0}, {255, 255, 0}};
    for (Rgb colour : expected) {
        EXPECT_NE(std::ranges::find(icon.pixels, colour), icon.pixels.end())
            << "(" << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b} << ")";
    }
    EXPECT_EQ(find_blobs(icon).size(), 7u);
    EXPECT_TRUE(ends_on_escape(program));
}

TEST(StartUp, WithoutItsFontEndsWithAnErrorNamingTheFont) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("animacoes-no-font-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ANIMACOES_EXECUTABLE, folder / "animacoes",
                               std::filesystem::copy_options::overwrite_existing);
    {
        Program program(folder / "animacoes");
        const std::optional<int> status = program.wait_for_exit();
        ASSERT_TRUE(status.has_value()) << "it never ended";
        EXPECT_NE(*status, 0);
        EXPECT_NE(program.error_output().find("freesansbold.ttf"), std::string::npos) << program.error_output();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
