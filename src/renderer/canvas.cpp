// The scene drawn into a surface: its place and scale there, and the drawing verbs of the units.
#include "renderer/canvas.h"

#include "renderer/disc.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace renderer {

Canvas::Canvas(SDL_Surface* surface)
    : surface_(surface),
      own_width_(surface->w),
      own_height_(surface->h),
      scene_width_(surface->w),
      scene_height_(surface->h),
      record_(surface) {
    area_ = {0, 0, surface->w, surface->h};
}

// The delegated constructor first gives the record and every member a value; then the scene's own
// size replaces the surface's. That must come before retarget, which divides by it, so neither
// side may be 0.
Canvas::Canvas(SDL_Surface* surface, int scene_width, int scene_height, SceneFit fit) : Canvas(surface) {
    own_width_ = scene_width;
    own_height_ = scene_height;
    retarget(surface, fit);
}

void Canvas::retarget(SDL_Surface* surface, SceneFit fit) {
    surface_ = surface;
    fit_ = fit;
    record_.retarget(surface);
    // The smaller ratio lets both sides fit: a scene of 800 × 600 in a surface of 1920 × 1080 gets
    // min(2.4, 1.8) = 1.8.
    scale_ = std::min(static_cast<double>(surface->w) / own_width_, static_cast<double>(surface->h) / own_height_);
    if (fit == SceneFit::surface) {
        // The side that set the scale keeps its own length and the other grows: at 1.8, 1920 / 1.8
        // rounds to 1067, so 800 × 600 becomes 1067 × 600. The maximum keeps rounding from making
        // the scene smaller than its own size.
        scene_width_ = std::max(own_width_, static_cast<int>(std::lround(surface->w / scale_)));
        scene_height_ = std::max(own_height_, static_cast<int>(std::lround(surface->h / scale_)));
        area_ = {0, 0, surface->w, surface->h};
        SDL_SetClipRect(surface, &area_);
        return;
    }
    scene_width_ = own_width_;
    scene_height_ = own_height_;
    // Rounding may not carry the area past the surface, hence the minimum. In the same example the
    // area is 1440 × 1080 at x = 240, with a bar of 240 pixels on each side.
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
            fill_box(surface, bar, SDL_MapRGB(surface->format, 0, 0, 0));
        }
    }
    SDL_SetClipRect(surface, &area_);
}

void Canvas::set_seen(bool seen) {
    // Only the change from unseen to seen forgets the record, as drawings were skipped meanwhile;
    // a repeated call with true keeps it, and with it the saving on repeated frames.
    if (seen && !seen_) {
        record_.forget();
    }
    seen_ = seen;
}

void Canvas::clear(Color color) {
    if (!seen_) {
        return;
    }
    // Mapped once: a frame erases a thousand boxes.
    const Uint32 pixel = SDL_MapRGB(surface_->format, color.r, color.g, color.b);
    if (record_.begin(pixel)) {
        fill_box(surface_, area_, pixel);
    }
}

void Canvas::draw(Drawing drawing) {
    // Wholly outside the scene it would change nothing.
    if (!SDL_IntersectRect(&drawing.whole_box, &area_, &drawing.box)) {
        return;
    }
    if (record_.note(drawing)) {
        renderer::draw(surface_, drawing);
    }
}

void clear(Canvas& canvas, Color color) { canvas.clear(color); }

void draw_disc(Canvas& canvas, int x, int y, int radius, Color color) {
    if (!canvas.seen()) {
        return;
    }
    const SDL_Point centre = canvas.to_surface(x, y);
    const int scaled = canvas.to_surface_length(radius);
    const Uint32 pixel = SDL_MapRGB(canvas.surface()->format, color.r, color.g, color.b);
    // The centre pixel adds one to the diameter: radius 3 at scale 1.8 comes to 5, a box of 11 ×
    // 11 pixels.
    canvas.draw({{}, {centre.x - scaled, centre.y - scaled, 2 * scaled + 1, 2 * scaled + 1}, pixel, {}});
}

void prefetch_disc(const Canvas& canvas, int x, int y, int radius) {
    if (!canvas.seen()) {
        return;
    }
    const SDL_Point centre = canvas.to_surface(x, y);
    // Scaled exactly as in draw_disc, so that the rows fetched are those the drawing will write.
    prefetch_disc(canvas.surface(), centre.x, centre.y, canvas.to_surface_length(radius));
}

void draw_centred(Canvas& canvas, SDL_Surface* image, int x, int y) {
    if (!canvas.seen()) {
        return;
    }
    const SDL_Point centre = canvas.to_surface(x, y);
    canvas.draw({{}, {centre.x - image->w / 2, centre.y - image->h / 2, image->w, image->h}, 0, image});
}

}  // namespace renderer
