// The menu screen: five lines of text, and the keys that choose an animation or leave.
#include "menu.h"

#include "celestial_bodies_animation.h"
#include "fireworks_animation.h"
#include "platform/events.h"
#include "platform/font.h"
#include "platform/present.h"
#include "platform/process.h"
#include "platform/window.h"
#include "renderer/text_images.h"

#include <algorithm>
#include <string>

namespace menu {

namespace {

// The menu's state, from its start-up to the end of the process.
renderer::Canvas* screen = nullptr;
TTF_Font* font = nullptr;
// The five lines as the font renders them at its fitted size: a still menu renders nothing again.
renderer::TextImages text_images;

// The animations' entry operations under the menu's own names for them; a pointer to either
// would lose that it never returns.
[[noreturn]] void celestial_main() { celestial_bodies_animation::main(); }
[[noreturn]] void fireworks_main() { fireworks_animation::main(); }

Choice choice_of(const SDL_Event& event) {
    if (platform::is_stop_request(event)) {
        return Choice::quit;
    }
    if (event.type == SDL_KEYDOWN) {
        switch (event.key.keysym.sym) {
            case SDLK_1: return Choice::celestial_bodies;
            case SDLK_2: return Choice::fireworks;
            default: break;
        }
    }
    return Choice::none;
}

// The rows of the surface that a line's ink takes, drawn centred on its point as draw_text does;
// none when the line cannot be rendered.
platform::InkRows line_ink(TTF_Font* text_font, const MenuLine& line, const renderer::Canvas& canvas) {
    SDL_Surface* image = TTF_RenderUTF8_Blended(text_font, line.text, SDL_Color{255, 255, 255, 255});
    if (!image) {
        return {0, -1};
    }
    const int top = canvas.to_surface(line.x, line.y).y - image->h / 2;
    const platform::InkRows rows = platform::ink_rows(image);
    SDL_FreeSurface(image);
    return {top + rows.first, top + rows.last};
}

// What decides the fitted size: the font's face, the scale, and the size the fit left the font at,
// which a font opened again at another size no longer has.
struct FontFit {
    std::string family;
    std::string style;
    double scale = 0;
    int height = 0;
    bool operator==(const FontFit&) const = default;
};

FontFit fit_of(TTF_Font* text_font, double scale) {
    const char* family = TTF_FontFaceFamilyName(text_font);
    const char* style = TTF_FontFaceStyleName(text_font);
    return {family ? family : "", style ? style : "", scale, TTF_FontHeight(text_font)};
}

// The last fit, kept from frame to frame: fitting renders lines 4 and 5 at every size it tries.
FontFit last_fit;

// Sets the font to the size of the canvas's scale: the scaled size, or the largest below it at
// which lines 4 and 5, 25 px apart in the scene, keep a blank row between them. Done again only
// when what decides it changes.
void fit_font(TTF_Font* text_font, const renderer::Canvas& canvas) {
    if (fit_of(text_font, canvas.scale()) == last_fit) {
        return;
    }
    text_images.forget();
    for (int points = platform::scaled_points(font_points(FONT_SIZE), canvas.scale()); points >= 1; --points) {
        if (TTF_SetFontSize(text_font, points) != 0) {
            platform::report_failure("TTF_SetFontSize");
            break;
        }
        if (points == 1 ||
            line_ink(text_font, MENU_LINES[3], canvas).last + 1 < line_ink(text_font, MENU_LINES[4], canvas).first) {
            break;
        }
    }
    last_fit = fit_of(text_font, canvas.scale());
}

}  // namespace

void draw_text(const char* text, TTF_Font* text_font, renderer::Color color, int x, int y) {
    SDL_Surface* text_surface = text_images.render(text_font, text, color);
    if (!text_surface) {
        platform::report_failure("TTF_RenderUTF8_Blended");
        return;
    }
    renderer::draw_centred(*screen, text_surface, x, y);
}

void draw_menu(TTF_Font* text_font) {
    fit_font(text_font, *screen);
    renderer::clear(*screen, BLACK);
    for (const MenuLine& line : MENU_LINES) {
        draw_text(line.text, text_font, WHITE, line.x, line.y);
    }
}

ScreenLent::ScreenLent(renderer::Canvas& target) : given_back_(screen) { screen = &target; }

ScreenLent::~ScreenLent() { screen = given_back_; }

Choice choose(std::span<const SDL_Event> events) {
    for (const SDL_Event& event : events) {
        if (const Choice choice = choice_of(event); choice != Choice::none) {
            return choice;
        }
    }
    return Choice::none;
}

// The font first: without it the menu cannot draw its first frame, and no window is shown.
void start_up() {
    platform::start_session();
    std::array<const char*, MENU_LINES.size()> texts{};
    std::transform(MENU_LINES.begin(), MENU_LINES.end(), texts.begin(), [](const MenuLine& line) { return line.text; });
    font = platform::load_font(platform::default_font_candidates(), font_points(FONT_SIZE), texts);
    platform::close_at_shut_down([] { text_images.forget(); });
    screen = platform::start_display(CAPTION, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void main() {
    for (;;) {
        draw_menu(font);
        platform::present_at_refresh(*screen);
        switch (choose(platform::take_events())) {
            case Choice::celestial_bodies: run_celestial_bodies_animation();
            case Choice::fireworks: run_fireworks_animation();
            case Choice::quit: platform::shut_down_and_exit();
            case Choice::none: break;
        }
    }
}

void run_celestial_bodies_animation() { celestial_main(); }

void run_fireworks_animation() { fireworks_main(); }

}  // namespace menu
