// The program's icon: a few discs on black, as in the animations. data/animacoes.svg is the
// same picture for the desktop.
#include "platform/icon.h"

#include "platform/process.h"
#include "renderer/disc.h"

#include <array>

namespace platform {
namespace {

constexpr int ICON_SIZE = 64;

struct IconDisc {
    int x, y, radius;
    renderer::Color color;
};

constexpr std::array<IconDisc, 7> ICON_DISCS{{
    {14, 14, 4, {200, 200, 200}},
    {44, 10, 3, {150, 150, 150}},
    {28, 30, 5, {255, 255, 255}},
    {52, 34, 2, {120, 120, 120}},
    {12, 48, 7, {255, 0, 0}},
    {34, 50, 6, {255, 165, 0}},
    {52, 52, 5, {255, 255, 0}},
}};

}  // namespace

SDL_Surface* draw_icon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, ICON_SIZE, ICON_SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) {
        report_failure("SDL_CreateRGBSurfaceWithFormat");
        return nullptr;
    }
    if (SDL_FillRect(icon, nullptr, SDL_MapRGB(icon->format, 0, 0, 0)) != 0) {
        report_failure("SDL_FillRect");
    }
    for (const IconDisc& disc : ICON_DISCS) {
        fill_disc(icon, disc.x, disc.y, disc.radius, disc.color);
    }
    return icon;
}

}  // namespace platform
