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
void fill_rect(SDL_Surface* surface, const SDL_Rect& rect, Uint32 pixel) {
    // The loop below stores whole 32-bit pixels and does no clipping of its own, so `rect` must
    // already lie inside the surface. The bars, area_ and each mark's clipped box meet that.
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
}

// The scene size is stored before retarget, which divides by it to find the scale: neither side
// may be zero.
Canvas::Canvas(SDL_Surface* surface, int scene_width, int scene_height) : Canvas(surface) {
    scene_width_ = scene_width;
    scene_height_ = scene_height;
    retarget(surface);
}

void Canvas::retarget(SDL_Surface* surface) {
    surface_ = surface;
    holds_last_frame_ = false;
    // An erase still pending would fill the old surface's boxes in the new one. The mark lists can
    // stay, since with holds_last_frame_ false the next clear fills the whole area and empties
    // both.
    erase_pending_ = false;
    whole_changed_ = true;
    showed_a_frame_ = false;
    // The smaller ratio fits both ways. A 1920 × 1080 scene in a 1280 × 1024 surface gets 2/3 (not
    // 0.948), so the area is 1280 × 720 at y = 152, with a 152-pixel bar above and below.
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
            fill_rect(surface, bar, SDL_MapRGB(surface->format, 0, 0, 0));
        }
    }
    // Set after the bars, because SDL_FillRect honours the clip rectangle and would cut them away.
    SDL_SetClipRect(surface, &area_);
}

void Canvas::set_seen(bool seen) {
    if (seen && !seen_) {
        // What the surface holds is no frame's: the next clear fills all of it, the next present
        // shows all of it.
        holds_last_frame_ = false;
        erase_pending_ = false;
        whole_changed_ = true;
        last_frame_.clear();
        this_frame_.clear();
    }
    seen_ = seen;
}

void Canvas::clear(Color color) {
    if (!seen_) {
        return;
    }
    // Mapped once: a frame erases a thousand boxes.
    const Uint32 pixel = SDL_MapRGB(surface_->format, color.r, color.g, color.b);
    // A frame that was never presented may still have its erase put off. The surface must really
    // hold this_frame_ before the swap makes that list the last frame.
    settle();
    if (holds_last_frame_ && color == cleared_) {
        // No pixel is touched yet: the marks just drawn become the ones to compare with, and the
        // older list is emptied below for reuse.
        std::swap(last_frame_, this_frame_);
        erase_pending_ = true;
        erase_pixel_ = pixel;
    } else {
        fill_rect(surface_, area_, pixel);
        // The fill wiped out every earlier drawing, so no box is left to erase or compare.
        last_frame_.clear();
        whole_changed_ = true;
    }
    this_frame_.clear();
    holds_last_frame_ = true;
    cleared_ = color;
}

bool Canvas::Mark::repeats(const Mark& other) const {
    // The unclipped boxes are compared, since two different discs at the scene's edge can leave
    // the same clipped box.
    return key == other.key && SDL_RectEquals(&whole_box, &other.whole_box);
}

// With A, B, C in the last frame and A, B, D in this one, A and B are only recorded. D then makes
// erase_put_off fill the boxes of A, B and C and redraw A and B. D is recorded after that call, so
// that its caller alone draws it.
bool Canvas::note(const Mark& mark) {
    if (erase_pending_) {
        const std::size_t next = this_frame_.size();
        if (next < last_frame_.size() && mark.repeats(last_frame_[next])) {
            this_frame_.push_back(mark);
            return false;
        }
        erase_put_off();
    }
    this_frame_.push_back(mark);
    return true;
}

void Canvas::erase_put_off() {
    erase_pending_ = false;
    // All boxes are filled before anything is redrawn: they may overlap, and a later fill would
    // cut into a finished drawing.
    for (const Mark& mark : last_frame_) {
        fill_rect(surface_, mark.box, erase_pixel_);
    }
    // Recorded order is drawing order, so overlaps come out as they would have without the delay.
    for (const Mark& mark : this_frame_) {
        if (mark.image) {
            SDL_Rect place = mark.whole_box;
            if (SDL_BlitSurface(mark.image, nullptr, surface_, &place) != 0) {
                report_failure("SDL_BlitSurface");
            }
        } else {
            // The box is 2 × radius + 1 wide, and whole division gives the radius back: 21 / 2 =
            // 10.
            const int radius = mark.whole_box.w / 2;
            fill_disc(surface_, mark.whole_box.x + radius, mark.whole_box.y + radius, radius,
                      static_cast<Uint32>(mark.key));
        }
    }
}

void Canvas::settle() {
    // While the erase is pending, this_frame_ matches the start of last_frame_ mark for mark, so
    // equal counts mean equal frames. After A, B, C, a frame of only A, B must still have C
    // erased.
    if (erase_pending_ && this_frame_.size() != last_frame_.size()) {
        erase_put_off();
    }
    erase_pending_ = false;
}

bool Canvas::note_disc(const SDL_Rect& whole_box, Uint32 pixel) {
    SDL_Rect visible{};
    // A disc wholly outside the scene leaves no mark and so does not shift the places that note
    // compares. True is harmless, as none of it lies in the scene.
    if (!SDL_IntersectRect(&whole_box, &area_, &visible)) {
        return true;
    }
    return note({visible, whole_box, pixel, nullptr});
}

bool Canvas::note_image(const SDL_Rect& whole_box, std::uint64_t image_key, SDL_Surface* image) {
    // Above every 32-bit pixel value, so that no image is taken for a disc.
    constexpr std::uint64_t IMAGE_KEYS = std::uint64_t{1} << 32;
    SDL_Rect visible{};
    if (!SDL_IntersectRect(&whole_box, &area_, &visible)) {
        return true;
    }
    // image_key must stay below 2^64 - 2^32, or the sum wraps round into the range of the discs'
    // keys.
    return note({visible, whole_box, IMAGE_KEYS + image_key, image});
}

std::span<const SDL_Rect> Canvas::changed_boxes() {
    settle();
    changed_.clear();
    // With A, B, C before and A, D now, A gives nothing, B and D give their boxes or one union,
    // and C gives its own from the tail. At most one of the two tail loops runs.
    const std::size_t common = std::min(last_frame_.size(), this_frame_.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Mark& before = last_frame_[i];
        const Mark& now = this_frame_[i];
        if (now.repeats(before)) {
            continue;
        }
        // A small move: one box for both, where one present request costs less than two.
        if (SDL_HasIntersection(&before.box, &now.box)) {
            SDL_Rect both{};
            SDL_UnionRect(&before.box, &now.box, &both);
            changed_.push_back(both);
        } else {
            changed_.push_back(before.box);
            changed_.push_back(now.box);
        }
    }
    // Drawings that are gone still need their boxes shown, for what the erase left there.
    for (std::size_t i = common; i < last_frame_.size(); ++i) {
        changed_.push_back(last_frame_[i].box);
    }
    for (std::size_t i = common; i < this_frame_.size(); ++i) {
        changed_.push_back(this_frame_[i].box);
    }
    return changed_;
}

void clear(Canvas& canvas, Color color) { canvas.clear(color); }

void draw_disc(Canvas& canvas, int x, int y, int radius, Color color) {
    if (!canvas.seen()) {
        return;
    }
    const SDL_Point centre = canvas.to_surface(x, y);
    const int scaled = canvas.to_surface_length(radius);
    const Uint32 pixel = SDL_MapRGB(canvas.surface()->format, color.r, color.g, color.b);
    // The box includes the centre pixel: radius 10 at x = 100 covers 90 to 110, 21 pixels.
    if (canvas.note_disc({centre.x - scaled, centre.y - scaled, 2 * scaled + 1, 2 * scaled + 1}, pixel)) {
        fill_disc(canvas.surface(), centre.x, centre.y, scaled, pixel);
    }
}

void prefetch_disc(const Canvas& canvas, int x, int y, int radius) {
    if (!canvas.seen()) {
        return;
    }
    // Mapped exactly as in draw_disc, so that the rows fetched are the rows drawn later.
    const SDL_Point centre = canvas.to_surface(x, y);
    prefetch_disc(canvas.surface(), centre.x, centre.y, canvas.to_surface_length(radius));
}

void draw_centred(Canvas& canvas, SDL_Surface* image, std::uint64_t image_key, int x, int y) {
    if (!canvas.seen()) {
        return;
    }
    const SDL_Point centre = canvas.to_surface(x, y);
    const SDL_Rect whole_box{centre.x - image->w / 2, centre.y - image->h / 2, image->w, image->h};
    if (!canvas.note_image(whole_box, image_key, image)) {
        return;
    }
    // SDL_BlitSurface writes the part it drew into its rectangle: a copy is given.
    SDL_Rect place = whole_box;
    if (SDL_BlitSurface(image, nullptr, canvas.surface(), &place) != 0) {
        report_failure("SDL_BlitSurface");
    }
}

}  // namespace platform
