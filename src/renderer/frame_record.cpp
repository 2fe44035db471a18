// What the frames drawn in a surface changed, frame against frame, and what the surface still
// shows of the last one.
#include "renderer/frame_record.h"

#include <algorithm>

namespace renderer {

// Keeps two lists of drawings, the last frame's and this one's, and compares them index by index
// to avoid redrawing what the surface already shows. A frame starts with begin(), passes its
// drawings through note() in order, and is completed by settle(), which both begin() and
// changed_boxes() call themselves. While erase_pending_ is set, the surface still shows the whole
// last frame, and this frame has so far matched its start.
void FrameRecord::retarget(SDL_Surface* surface) {
    surface_ = surface;
    holds_last_frame_ = false;
    erase_pending_ = false;
    whole_changed_ = true;
    showed_a_frame_ = false;
}

// Unlike retarget(), it keeps showed_a_frame_, since the surface is the same one, and it lets go
// of the held images at once.
void FrameRecord::forget() {
    holds_last_frame_ = false;
    erase_pending_ = false;
    whole_changed_ = true;
    last_frame_.clear();
    this_frame_.clear();
    last_images_.clear();
    this_images_.clear();
}

bool FrameRecord::begin(Uint32 background) {
    settle();
    // Another background colour also changes pixels outside the recorded boxes, so erasing those
    // boxes would not be enough.
    const bool fill = !holds_last_frame_ || background != background_;
    if (fill) {
        last_frame_.clear();
        last_images_.clear();
        whole_changed_ = true;
    } else {
        // After the swap this_frame_ holds the older of the two records, which is cleared below.
        std::swap(last_frame_, this_frame_);
        std::swap(last_images_, this_images_);
        erase_pending_ = true;
    }
    this_frame_.clear();
    this_images_.clear();
    holds_last_frame_ = true;
    background_ = background;
    return fill;
}

bool FrameRecord::note(const Drawing& drawing) {
    // The image is held even when the drawing is skipped, because the record keeps its bare
    // pointer for the next comparison.
    if (drawing.image) {
        this_images_.emplace_back(drawing.image);
    }
    if (erase_pending_) {
        const std::size_t next = this_frame_.size();
        if (next < last_frame_.size() && drawing.repeats(last_frame_[next])) {
            this_frame_.push_back(drawing);
            return false;
        }
        // With A, B, C last time and A, B, D now, D arrives here: three boxes are erased, A and B
        // drawn again, and D left to the caller.
        erase_put_off();
    }
    this_frame_.push_back(drawing);
    return true;
}

void FrameRecord::erase_put_off() {
    erase_pending_ = false;
    for (const Drawing& drawing : last_frame_) {
        fill_box(surface_, drawing.box, background_);
    }
    // The erased boxes may overlap drawings that were skipped as already shown, so these are
    // restored in their order.
    for (const Drawing& drawing : this_frame_) {
        draw(surface_, drawing);
    }
}

void FrameRecord::settle() {
    // Three drawings that match the first three of five never meet a mismatch in note(), yet the
    // last two must still disappear.
    if (erase_pending_ && this_frame_.size() != last_frame_.size()) {
        erase_put_off();
    }
    erase_pending_ = false;
}

std::span<const SDL_Rect> FrameRecord::changed_boxes(const PresentCost& cost) {
    settle();
    changed_.clear();
    const std::size_t common = std::min(last_frame_.size(), this_frame_.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Drawing& before = last_frame_[i];
        const Drawing& now = this_frame_[i];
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
    // At most one of these two loops runs: drawings that are gone give their old boxes, added ones
    // their new boxes.
    for (std::size_t i = common; i < last_frame_.size(); ++i) {
        changed_.push_back(last_frame_[i].box);
    }
    for (std::size_t i = common; i < this_frame_.size(); ++i) {
        changed_.push_back(this_frame_[i].box);
    }
    return groups_.join(changed_, cost, surface_->w, surface_->h);
}

}  // namespace renderer
