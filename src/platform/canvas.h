// The scene drawn into a surface: its place and scale there, and the drawing verbs of the units.
#pragma once

#include "platform/color.h"

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// A scene of fixed size in pixels, shown in a surface at one uniform scale, centred, with black
// bars where the surface's shape differs from the scene's. The units draw in scene coordinates;
// what falls outside the scene is clipped.
class Canvas {
public:
    // The scene is the surface itself, at scale 1.
    explicit Canvas(SDL_Surface* surface);

    // A scene of scene_width × scene_height, at the largest scale the surface holds.
    Canvas(SDL_Surface* surface, int scene_width, int scene_height);

    // The same scene in another surface, such as the window's after a resize.
    void retarget(SDL_Surface* surface);

    SDL_Surface* surface() const { return surface_; }
    double scale() const { return scale_; }

    // The scene's rectangle in the surface.
    const SDL_Rect& area() const { return area_; }

    // Inline, and exact at scale 1: a frame maps a thousand points.
    SDL_Point to_surface(int x, int y) const {
        if (scale_ == 1) {
            return {area_.x + x, area_.y + y};
        }
        return {area_.x + rounded(x * scale_), area_.y + rounded(y * scale_)};
    }

    // A length in the surface's pixels; a positive length never maps below 1.
    int to_surface_length(int length) const {
        if (scale_ == 1 || length <= 0) {
            return length;
        }
        const int scaled = rounded(length * scale_);
        return scaled > 0 ? scaled : 1;
    }

    // Fills the scene with one colour. Where the surface holds the last frame on the same
    // colour, only the boxes drawn since are filled: the rest of it has that colour already.
    void clear(Color color);

    // Records a disc about to be drawn in one pixel value: its whole box (unclipped) and that
    // value tell it from any other disc, so that a frame that draws it again in the same place
    // changes nothing there. The box kept is clipped to the scene: the erase then stays inside the
    // surface, and so does the present, which SDL 2.26's X11 driver gets wrong for a rectangle that
    // reaches outside the window. Whether the disc is to be drawn: not while the frame repeats the
    // last one drawing for drawing, since the surface still shows them (see settle).
    bool note_disc(const SDL_Rect& whole_box, Uint32 pixel);

    // Records an image about to be drawn by its whole box and a key that names its pixels: the same
    // key in the same box is the same drawing, which changes nothing when a frame repeats it in its
    // place. Whether it is to be drawn, as for a disc; the image must live until the frame is
    // presented.
    bool note_image(const SDL_Rect& whole_box, std::uint64_t image_key, SDL_Surface* image);

    // Completes the frame's pixels. A clear on the colour of the last frame puts its erase off, and
    // the drawings that repeat the last frame's from the first on are left undrawn, since the
    // surface shows them already; the first that does not, or a frame that ends short of the last
    // one, erases the last frame's boxes and draws the frame's drawings so far. A still frame then
    // costs no erase and no drawing. The present settles before it reads the surface.
    void settle();

    // Whether the whole surface changed since the frame last presented (a new surface, a clear of
    // another colour, a window that lost what it showed); otherwise changed_boxes() holds all
    // that did.
    bool whole_changed() const { return whole_changed_; }

    // The boxes whose pixels may differ from the frame before. A drawing repeated in its place
    // in the same order (the i-th of this frame as the i-th of the last) changes nothing; any
    // other gives its old and new box, as one where they meet. Pixels outside them are those of
    // the frame before: every drawing that covers such a pixel now covered it then, in the same
    // order, with the same pixels. Valid until the next clear.
    std::span<const SDL_Rect> changed_boxes();

    // The window lost what it showed (uncovered, full screen): the next frame shows whole.
    void show_whole() { whole_changed_ = true; }

    // Whether anyone can see the window (it is not minimized or hidden). While nobody can, the
    // drawing verbs and the present leave their work undone; seen again, the next frame is whole.
    bool seen() const { return seen_; }
    void set_seen(bool seen);

    // The frame is on screen: from now on only what changes needs showing.
    void mark_presented() {
        whole_changed_ = false;
        showed_a_frame_ = true;
    }

    // Whether a frame of this surface was ever presented: a surface that did and then fails was
    // invalidated by SDL, one that never did fails for a cause of its own.
    bool showed_a_frame() const { return showed_a_frame_; }

private:
    // Half away from zero, as std::lround, without its call.
    static int rounded(double value) { return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5); }

    // One drawing of a frame: the same whole box and key draw the same pixels again.
    struct Mark {
        SDL_Rect box;        // what it changed, inside the scene
        SDL_Rect whole_box;  // unclipped
        std::uint64_t key;   // a disc's pixel value, or an image's key above every pixel value
        SDL_Surface* image;  // an image's pixels, null for a disc
        bool repeats(const Mark& other) const;
    };

    // Whether the mark's drawing is to be done; records it.
    bool note(const Mark& mark);
    // The erase that the clear put off, and this frame's drawings so far drawn again after it.
    void erase_put_off();

    SDL_Surface* surface_;
    int scene_width_;
    int scene_height_;
    double scale_ = 1;
    SDL_Rect area_{};
    // Whether the scene holds exactly last_frame_'s marks on the colour of the last clear.
    bool holds_last_frame_ = false;
    Color cleared_{};
    bool whole_changed_ = true;
    // A clear's erase put off while this frame repeats the last one: in this colour.
    bool erase_pending_ = false;
    Uint32 erase_pixel_ = 0;
    bool showed_a_frame_ = false;
    bool seen_ = true;
    // Both keep their room from frame to frame: after the first frames nothing is allocated.
    std::vector<Mark> last_frame_;
    std::vector<Mark> this_frame_;
    std::vector<SDL_Rect> changed_;
};

// Fills the scene with one colour.
void clear(Canvas& canvas, Color color);

// A filled disc centred on (x, y), its radius scaled with the scene.
void draw_disc(Canvas& canvas, int x, int y, int radius, Color color);

// Brings a disc's rows into cache ahead of its drawing; changes no pixel.
void prefetch_disc(const Canvas& canvas, int x, int y, int radius);

// Copies an image, blended by its alpha, so that its centre lies on (x, y); an odd width or
// height puts the extra pixel right of or below the centre. The image is drawn at its own size:
// a scaled scene needs it made at the scale. `image_key` names the image's pixels (TextImages
// gives each image its own), so that the same image drawn again in its place changes nothing.
void draw_centred(Canvas& canvas, SDL_Surface* image, std::uint64_t image_key, int x, int y);

}  // namespace platform
