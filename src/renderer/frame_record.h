// What the frames drawn in a surface changed, frame against frame, and what the surface still
// shows of the last one.
#pragma once

#include "renderer/box_groups.h"
#include "renderer/drawing.h"

#include <SDL.h>

#include <span>
#include <vector>

namespace renderer {

// The drawings of this frame and the last, in their order. A frame begun on the background of the
// last one puts the background's erase off: while the frame repeats the last one drawing for
// drawing from the first on, the surface shows them already and nothing is drawn; the first that
// does not, or a frame that ends short of the last one, erases the last frame's boxes and draws
// this frame's so far again. A still frame so costs no erase and no drawing.
class FrameRecord {
public:
    explicit FrameRecord(SDL_Surface* surface) : surface_(surface) {}

    // Another surface, such as the window's after a resize: it holds no frame yet.
    void retarget(SDL_Surface* surface);

    // What the surface holds is no frame's (the window was not seen): the next frame draws and
    // shows whole.
    void forget();

    // A frame begins on one background pixel value. Whether the scene must be filled with it:
    // not where the surface holds the last frame on the same background.
    bool begin(Uint32 background);

    // Records a drawing about to be made; whether it is to be drawn (not while the frame repeats the
    // last one, whose drawings the surface shows).
    bool note(const Drawing& drawing);

    // Completes the frame's pixels: the present settles before it reads the surface.
    void settle();

    // Whether the whole surface changed since the frame last presented (a new surface, another
    // background, a window that lost what it showed); otherwise changed_boxes() holds all that
    // did.
    bool whole_changed() const { return whole_changed_; }

    // The boxes whose pixels may differ from the frame before, joined where the present's cost
    // says fewer, larger boxes cost less. A drawing repeated in its place in the same order (the
    // i-th of this frame as the i-th of the last) changes nothing; any other gives its old and new
    // box, as one where they meet. Pixels outside them are those of the frame before: every
    // drawing that covers such a pixel now covered it then, in the same order, with the same
    // pixels. Valid until the next frame begins.
    std::span<const SDL_Rect> changed_boxes(const PresentCost& cost);

    // The window lost what it showed (uncovered, full screen): the next present shows whole.
    void show_whole() { whole_changed_ = true; }

    // The frame is on screen: from now on only what changes needs showing.
    void mark_presented() {
        whole_changed_ = false;
        showed_a_frame_ = true;
    }

    // Whether a frame of this surface was ever presented: a surface that did and then fails was
    // invalidated by SDL, one that never did fails for a cause of its own.
    bool showed_a_frame() const { return showed_a_frame_; }

private:
    // The erase that begin() put off, and this frame's drawings so far drawn again after it.
    void erase_put_off();

    SDL_Surface* surface_;
    // Whether the surface holds exactly last_frame_'s drawings on background_.
    bool holds_last_frame_ = false;
    Uint32 background_ = 0;
    bool erase_pending_ = false;
    bool whole_changed_ = true;
    bool showed_a_frame_ = false;
    // Each keeps its room from frame to frame: after the first frames nothing is allocated.
    std::vector<Drawing> last_frame_;
    std::vector<Drawing> this_frame_;
    // The images each frame's drawings name, held as long as the frame is recorded.
    std::vector<HeldImage> last_images_;
    std::vector<HeldImage> this_images_;
    std::vector<SDL_Rect> changed_;
    BoxGroups groups_;
};

}  // namespace renderer
