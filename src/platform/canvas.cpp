// The scene drawn into a surface: its place and scale there, and the drawing verbs of the units.
#include "platform/canvas.h"

#include "platform/disc.h"
#include "platform/process.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Ordinary stores keep the frame in cache for the drawing that follows; SDL_FillRect's streaming
// stores send it to memory, and every disc's rows must then come back.
void fill_rect(SDL_Surface* surface, const SDL_Rect& rect, Color color) {
    const Uint32 pixel = SDL_MapRGB(surface->format, color.r, color.g, color.b);
    if (surface->format->BytesPerPixel != 4) {
        SDL_Rect area = rect;
        if (SDL_FillRect(surface, &area, pixel) != 0) {
            report_failure("SDL_FillRect");
        }
        return;
    }
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::fill_n(row + rect.x, rect.w, pixel);
    }
}

}  // namespace

Canvas::Canvas(SDL_Surface* surface) : surface_(surface), scene_width_(surface->w), scene_height_(surface->h) {
    area_ = {0, 0, surface->w, surface->h};
    // A frame draws a thousand boxes at most, one a celestial body: reserved once, the lists
    // allocate nothing later.
    erased_.reserve(1024);
    drawn_.reserve(1024);
}

Canvas::Canvas(SDL_Surface* surface, int scene_width, int scene_height) : Canvas(surface) {
    scene_width_ = scene_width;
    scene_height_ = scene_height;
    retarget(surface);
}

void Canvas::retarget(SDL_Surface* surface) {
    surface_ = surface;
    known_ = false;
    whole_changed_ = true;
    scale_ = std::min(static_cast<double>(surface->w) / scene_width_, static_cast<double>(surface->h) / scene_height_);
    const int width = std::min(surface->w, static_cast<int>(std::lround(scene_width_ * scale_)));
    const int height = std::min(surface->h, static_cast<int>(std::lround(scene_height_ * scale_)));
    area_ = {(surface->w - width) / 2, (surface->h - height) / 2, width, height};
    // The bars are black once and for all; the scene's clipping keeps every drawing off them.
    const SDL_Rect bars[] = {{0, 0, surface->w, area_.y},
                             {0, area_.y + height, surface->w, surface->h - area_.y - height},
                             {0, area_.y, area_.x, height},
                             {area_.x + width, area_.y, surface->w - area_.x - width, height}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            fill_rect(surface, bar, Color{0, 0, 0});
        }
    }
    SDL_SetClipRect(surface, &area_);
}

void Canvas::clear(Color color) {
    if (known_ && color == cleared_) {
        for (const SDL_Rect& box : drawn_) {
            fill_rect(surface_, box, color);
        }
        std::swap(erased_, drawn_);
    } else {
        fill_rect(surface_, area_, color);
        erased_.clear();
        whole_changed_ = true;
    }
    drawn_.clear();
    known_ = true;
    cleared_ = color;
}

void Canvas::note_drawn(const SDL_Rect& box) {
    SDL_Rect visible{};
    if (SDL_IntersectRect(&box, &area_, &visible)) {
        drawn_.push_back(visible);
    }
}

void clear(Canvas& canvas, Color color) { canvas.clear(color); }

void draw_disc(Canvas& canvas, int x, int y, int radius, Color color) {
    const SDL_Point centre = canvas.to_surface(x, y);
    const int scaled = canvas.to_surface(radius);
    fill_disc(canvas.surface(), centre.x, centre.y, scaled, color);
    canvas.note_drawn({centre.x - scaled, centre.y - scaled, 2 * scaled + 1, 2 * scaled + 1});
}

void prefetch_disc(const Canvas& canvas, int x, int y, int radius) {
    const SDL_Point centre = canvas.to_surface(x, y);
    prefetch_disc(canvas.surface(), centre.x, centre.y, canvas.to_surface(radius));
}

void draw_centred(Canvas& canvas, SDL_Surface* image, int x, int y) {
    const SDL_Point centre = canvas.to_surface(x, y);
    SDL_Rect place{centre.x - image->w / 2, centre.y - image->h / 2, image->w, image->h};
    if (SDL_BlitSurface(image, nullptr, canvas.surface(), &place) != 0) {
        report_failure("SDL_BlitSurface");
    }
    // The blit left in `place` the part it drew.
    canvas.note_drawn(place);
}

}  // namespace platform
