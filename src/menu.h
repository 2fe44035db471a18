// The menu screen: five lines of text, and the keys that choose an animation or leave.
#pragma once

#include "renderer/canvas.h"
#include "renderer/color.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <span>

namespace menu {

constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;
constexpr renderer::Color WHITE{255, 255, 255};
constexpr renderer::Color BLACK{0, 0, 0};
constexpr const char* CAPTION = "Escolha uma Animação";
constexpr int FONT_SIZE = 36;

// The default font's sizes are scaled by 11/16, so that size 36 opens at 24 points: glyphs
// whose ink is at most 25 px tall, and lines 25 px apart stay clear of each other.
constexpr int font_points(int size) { return size * 11 / 16; }

struct MenuLine {
    const char* text;
    int x;
    int y;
};

constexpr std::array<MenuLine, 5> MENU_LINES{{
    {"Escolha uma animação:", SCREEN_WIDTH / 2, SCREEN_HEIGHT / 4},
    {"1 - Movimento dos Astros Celestes", SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2},
    {"2 - Fogos de Artifício", SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + 50},
    {"Pressione 'ESC' para sair", SCREEN_WIDTH / 2, SCREEN_HEIGHT - 50},
    {"by Quirabel", SCREEN_WIDTH / 2, SCREEN_HEIGHT - 25},
}};

// Draws one line of UTF-8 text onto `screen`, centred on (x, y); an odd width or height
// puts the extra pixel right of or below the centre.
void draw_text(const char* text, TTF_Font* font, renderer::Color color, int x, int y);

// Sets the font to the scale of `screen` (the scaled size, or smaller where lines 4 and 5 would
// touch), clears `screen` to black and draws the five lines onto it with draw_text.
void draw_menu(TTF_Font* font);

// Makes `target` the menu's `screen` for as long as it lives, and gives the screen back when it
// goes: a lent canvas never outlives its turn as the screen.
class ScreenLent {
public:
    explicit ScreenLent(renderer::Canvas& target);
    ~ScreenLent();
    ScreenLent(const ScreenLent&) = delete;
    ScreenLent& operator=(const ScreenLent&) = delete;

private:
    renderer::Canvas* given_back_;
};

enum class Choice { none, celestial_bodies, fireworks, quit };

// The first event of the batch that decides something; later ones are never acted upon.
Choice choose(std::span<const SDL_Event> events);

// Starts the display with the menu's caption and opens the font.
void start_up();

// The menu loop: draw, present, handle the events, again at the display's next refresh.
[[noreturn]] void main();

[[noreturn]] void run_celestial_bodies_animation();
[[noreturn]] void run_fireworks_animation();

}  // namespace menu
