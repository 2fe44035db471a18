// The scene drawn into a surface: its place and scale there, and the drawing verbs of the units.
#pragma once

#include "renderer/color.h"
#include "renderer/frame_record.h"

#include <SDL.h>

namespace renderer {

// How a scene meets a surface of another shape than its own.
enum class SceneFit {
    // Whole and centred at the largest scale the surface holds, black bars beside it.
    bars,
    // At that same scale, widened or heightened to the surface's shape: the scene is as large as
    // the surface at that scale, from the surface's top-left corner, and there is no bar. Of the
    // scene's own shape, it is the scene itself.
    surface,
};

// A scene of a size in pixels, shown in a surface at one uniform scale: centred, with black bars
// where the surface's shape differs from the scene's, or widened to the surface (SceneFit). The
// units draw in scene coordinates; what falls outside the scene is clipped.
//
// Each drawing is recorded (record()), and a frame that repeats the last one draws nothing again:
// see FrameRecord. The record's boxes are clipped to the scene, which keeps the erase and the
// present inside the surface: a present may shift a box that starts outside the window instead of
// cutting it (SDL's does, 2.26 to 2.32.4).
//
// While nobody can see the window (minimized, hidden) the verbs and the present leave their work
// undone; seen again, the next frame is drawn and shown whole.
class Canvas {
public:
    // The scene is the surface itself, at scale 1.
    explicit Canvas(SDL_Surface* surface);

    // A scene of scene_width × scene_height, at the largest scale the surface holds.
    Canvas(SDL_Surface* surface, int scene_width, int scene_height, SceneFit fit = SceneFit::bars);

    // The same scene in another surface, such as the window's after a resize, and met as `fit` says.
    void retarget(SDL_Surface* surface, SceneFit fit);
    void retarget(SDL_Surface* surface) { retarget(surface, fit_); }

    SDL_Surface* surface() const { return surface_; }
    double scale() const { return scale_; }

    // The scene's size now: its own, or widened to the surface's shape.
    int scene_width() const { return scene_width_; }
    int scene_height() const { return scene_height_; }

    // The scene's rectangle in the surface.
    const SDL_Rect& area() const { return area_; }

    // Inline, and exact at scale 1: a frame maps a thousand points.
    SDL_Point to_surface(int x, int y) const {
        if (scale_ == 1) {
            return {area_.x + x, area_.y + y};
        }
        return {area_.x + rounded(x * scale_), area_.y + rounded(y * scale_)};
    }

    // A length in the surface's pixels, to the nearest: a radius under half a pixel comes to 0, a
    // disc of one pixel, so that a miniature (a screensaver's preview) shows points, not blots.
    int to_surface_length(int length) const {
        if (scale_ == 1 || length <= 0) {
            return length;
        }
        return rounded(length * scale_);
    }

    // Begins a frame filled with one colour.
    void clear(Color color);

    // Draws a disc or an image given by its whole box in the surface, unless the frame repeats
    // the last one and the surface shows it already.
    void draw(Drawing drawing);

    FrameRecord& record() { return record_; }
    const FrameRecord& record() const { return record_; }

    bool seen() const { return seen_; }
    void set_seen(bool seen);

private:
    // Half away from zero, as std::lround, without its call.
    static int rounded(double value) { return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5); }

    SDL_Surface* surface_;
    // The scene's own size, and its size in the surface now.
    int own_width_;
    int own_height_;
    int scene_width_;
    int scene_height_;
    SceneFit fit_ = SceneFit::bars;
    double scale_ = 1;
    SDL_Rect area_{};
    bool seen_ = true;
    FrameRecord record_;
};

// Fills the scene with one colour.
void clear(Canvas& canvas, Color color);

// A filled disc centred on (x, y), its radius scaled with the scene (0, a point, in a miniature).
void draw_disc(Canvas& canvas, int x, int y, int radius, Color color);

// Brings a disc's rows into cache ahead of its drawing; changes no pixel.
void prefetch_disc(const Canvas& canvas, int x, int y, int radius);

// Copies an image, blended by its alpha, so that its centre lies on (x, y); an odd width or
// height puts the extra pixel right of or below the centre. The image is drawn at its own size:
// a scaled scene needs it made at the scale. Its pixels must not change while it lives: the same
// image drawn again in its place is taken to change nothing.
void draw_centred(Canvas& canvas, SDL_Surface* image, int x, int y);

}  // namespace renderer
