// The menu's font, as the Linux benchmarks open it to draw the menu (its path is narrow there).
#pragma once

#include "menu.h"
#include "platform/font.h"

#include <SDL_ttf.h>

namespace menu_font {

// The menu's font at the menu's size, SDL_ttf started for it; null where it does not open. The
// caller closes it, then quits SDL_ttf.
inline TTF_Font* open() {
    TTF_Init();
    return TTF_OpenFont(platform::default_font_candidates().front().c_str(), menu::font_points(menu::FONT_SIZE));
}

}  // namespace menu_font
