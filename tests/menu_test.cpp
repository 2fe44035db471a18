// The menu: its keys, its five centred lines, and the screens its choices lead to.
#include "menu.h"
#include "bands.h"
#include "platform/events.h"
#include "platform/font.h"
#include "platform/window.h"
#include "sdl_fixture.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using menu::Choice;

class MenuTest : public SdlTest {
protected:
    // Hides the base's static function of the same name, so that one has to be called by hand, and
    // before the font is opened. The font is opened once and shared by the tests of this suite.
    static void SetUpTestSuite() {
        SdlTest::SetUpTestSuite();
        font = TTF_OpenFont(platform::default_font_candidates().front().c_str(), menu::font_points(menu::FONT_SIZE));
        ASSERT_NE(font, nullptr) << "TTF_OpenFont: " << SDL_GetError();
    }
    static inline TTF_Font* font = nullptr;
};

// Each case queues its events, takes them in one pass and asks for the choice. Modifiers change
// nothing, while releases and the keypad's digits, which have key codes of their own, decide
// nothing.
TEST_F(MenuTest, ActsOnTheFirstDecidingEventOfAPassByKeyCodeAlone) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        Choice choice;
    };
    const Case cases[] = {
        {"digit 1", {press(SDLK_1)}, Choice::celestial_bodies},
        {"digit 2", {press(SDLK_2)}, Choice::fireworks},
        {"Escape", {press(SDLK_ESCAPE)}, Choice::quit},
        {"close request", {close_request()}, Choice::quit},
        {"Shift+1", {press(SDLK_1, KMOD_LSHIFT)}, Choice::celestial_bodies},
        {"Ctrl+2", {press(SDLK_2, KMOD_LCTRL)}, Choice::fireworks},
        {"Shift+Escape", {press(SDLK_ESCAPE, KMOD_RSHIFT)}, Choice::quit},
        {"1 then 2", {press(SDLK_1), press(SDLK_2)}, Choice::celestial_bodies},
        {"2 then Escape", {press(SDLK_2), press(SDLK_ESCAPE)}, Choice::fireworks},
        {"others, then 2",
         {press(SDLK_KP_1), press(SDLK_KP_2), release(SDLK_1), release(SDLK_ESCAPE), press(SDLK_a), press(SDLK_3),
          press(SDLK_RETURN), mouse_click(), press(SDLK_2)},
         Choice::fireworks},
        {"keypad digits", {press(SDLK_KP_1), press(SDLK_KP_2)}, Choice::none},
        {"releases", {release(SDLK_1), release(SDLK_2), release(SDLK_ESCAPE)}, Choice::none},
        {"nothing", {}, Choice::none},
    };
    for (const Case& c : cases) {
        for (const SDL_Event& event : c.events) {
            // SDL_PushEvent takes a pointer to a non-const event, and the cases are const. It
            // returns 1 only when the event was queued; 0 means that a filter dropped it.
            SDL_Event copy = event;
            ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        }
        EXPECT_EQ(menu::choose(platform::take_events()), c.choice) << c.what;
        // Events behind the deciding one go with it: after "1 then 2" the 2 must not stay queued
        // for whatever reads the queue next.
        EXPECT_TRUE(platform::take_events().empty()) << c.what << ": the pass takes the whole queue";
    }
}

TEST_F(MenuTest, DrawTextCentresTheTextImageOnThePoint) {
    const SurfacePtr surface = make_surface(400, 200);
    renderer::Canvas canvas(surface.get());
    // The canvas becomes the menu's screen, at the font's size for scale 1.
    const menu::ScreenLent lent(canvas);
    menu::draw_menu(font);
    for (const char* text : {"by Quirabel", "2 - Fogos de Artifício", "Escolha uma animação:"}) {
        int width = 0, height = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, text, &width, &height), 0);
        // Wipes the menu drawn above, or the text of the round before, so that the ink measured is
        // this text's alone.
        SDL_FillRect(surface.get(), nullptr, 0);
        menu::draw_text(text, font, menu::WHITE, 201, 100);
        // The halves are whole numbers: an image 101 wide starts at 201 - 50 = 151. The ink may be
        // smaller than this box but must not leave it.
        const SDL_Rect image{201 - width / 2, 100 - height / 2, width, height};
        const SDL_Rect ink = ink_bounds(surface.get(), {0, 0, 400, 200});
        EXPECT_GE(ink.x, image.x) << text;
        EXPECT_LE(ink.x + ink.w, image.x + image.w) << text;
        EXPECT_GE(ink.y, image.y) << text;
        EXPECT_LE(ink.y + ink.h, image.y + image.h) << text;
        EXPECT_NEAR(ink.x + ink.w / 2.0, 201, 3) << text;
        // Looser than across, because the image is as tall as the font's line, and a text need not
        // fill the room for accents above and tails below.
        EXPECT_NEAR(ink.y + ink.h / 2.0, 100, 6) << text;
    }
}

TEST_F(MenuTest, DrawsFiveSeparateGreyLinesCentredOnTheirPoints) {
    const SurfacePtr surface = make_surface(menu::SCREEN_WIDTH, menu::SCREEN_HEIGHT);
    // A dark red that draw_menu has to clear. A pixel left over would be neither grey nor black,
    // so it would fail the colour check or count as ink in the bands.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 40, 0, 0));
    renderer::Canvas canvas(surface.get());
    const menu::ScreenLent lent(canvas);
    menu::draw_menu(font);

    // Every pixel with ink is a grey; rows with ink, gathered into bands, one for each line that
    // touches no other.
    const SDL_Rect ink = ink_bounds(surface.get(), {0, 0, surface->w, surface->h});
    for (int y = ink.y; y < ink.y + ink.h; ++y) {
        for (int x = ink.x; x < ink.x + ink.w; ++x) {
            const renderer::Color color = pixel_at(surface.get(), x, y);
            ASSERT_TRUE(color.r == color.g && color.g == color.b) << "(" << x << ", " << y << ") is " << color;
        }
    }
    const std::vector<bands::Band> found = bands::find_bands(
        surface->w, surface->h, [&](int x, int y) { return !is_black(pixel_at(surface.get(), x, y)); });
    std::vector<SDL_Rect> bands;
    for (const bands::Band& band : found) {
        // A band's right and bottom are its last column and row, hence the 1 added: rows 500 to
        // 519 make a height of 20 and, below, a centre of 510.
        bands.push_back({band.left, band.top, band.right - band.left + 1, band.bottom - band.top + 1});
    }
    // Has to stop the test when it fails, since the loop and the last two checks index both lists
    // by the same numbers. The bands are matched to MENU_LINES by position, so that list must run
    // from top to bottom.
    ASSERT_EQ(bands.size(), menu::MENU_LINES.size()) << "lines run into each other";
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_NEAR(bands[i].x + bands[i].w / 2.0, 960, 2) << menu::MENU_LINES[i].text;
        EXPECT_NEAR(bands[i].y + bands[i].h / 2.0, menu::MENU_LINES[i].y, 6) << menu::MENU_LINES[i].text;
        EXPECT_LE(bands[i].h, 25) << menu::MENU_LINES[i].text;
    }
    // The longest line reaches further to both sides than the shortest.
    EXPECT_LT(bands[1].x, bands[4].x);
    EXPECT_GT(bands[1].x + bands[1].w, bands[4].x + bands[4].w);
}

// The caption at the ending, a second after the menu started with `events` queued, when a stop
// request came: which screen the keys led to.
[[noreturn]] void run_menu_with(std::initializer_list<SDL_Event> events) {
    // The events are queued after the start and before main, so they are already waiting at the
    // menu's first pass. Nothing follows main because it ends the process itself, which
    // [[noreturn]] relies on.
    menu::start_up();
    push_all(events);
    // The window is looked up when the report is made, so the caption is that of the screen open
    // by then. It goes to stderr, the stream EXPECT_EXIT matches its pattern against.
    report_then_escape([] { std::fprintf(stderr, "caption: %s\n", SDL_GetWindowTitle(platform::program_window())); });
    menu::main();
}

TEST(MenuLoop, LeadsToTheChosenScreenWhichEndsWithStatusZero) {
    // In this style the child runs the test program afresh up to the statement under test, instead
    // of going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_menu_with({press(SDLK_1)}), testing::ExitedWithCode(0), "caption: Movimento dos Astros Celestes");
    // The Escape is taken in the same pass as the digit and must be dropped with it. Were it to
    // reach the new screen, the program could end before the report and no caption would be
    // printed.
    EXPECT_EXIT(run_menu_with({press(SDLK_1, KMOD_LSHIFT), press(SDLK_ESCAPE)}), testing::ExitedWithCode(0),
                "caption: Movimento dos Astros Celestes");
    EXPECT_EXIT(run_menu_with({press(SDLK_1), press(SDLK_2)}), testing::ExitedWithCode(0),
                "caption: Movimento dos Astros Celestes");
    EXPECT_EXIT(run_menu_with({press(SDLK_2)}), testing::ExitedWithCode(0), "caption: Fogos de Artifício");
    EXPECT_EXIT(run_menu_with({press(SDLK_2, KMOD_LCTRL), close_request()}), testing::ExitedWithCode(0),
                "caption: Fogos de Artifício");
    // With no deciding key the menu stays open, so the caption is its own, and the Escape sent
    // after the report is what ends it.
    EXPECT_EXIT(run_menu_with({press(SDLK_KP_1), press(SDLK_KP_2), release(SDLK_1)}), testing::ExitedWithCode(0),
                "caption: Escolha uma Animação");
}

TEST(MenuLoop, EndsWithStatusZeroOnEscapeOrTheCloseRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No timer is set here, so the queued event alone has to end the program. The empty pattern
    // matches any output, which leaves the exit status as the thing checked.
    for (const SDL_Event& stop : {press(SDLK_ESCAPE), close_request()}) {
        EXPECT_EXIT(
            {
                menu::start_up();
                push_all({stop});
                menu::main();
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace
