// A present's cost, a request's, a row's and a pixel's, and a frame's changed boxes joined by it into fewer,
// larger ones wherever one request for their union costs less than a request for each.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

namespace renderer {

// What showing a frame's boxes costs on one present path, in nanoseconds: each box sent costs a
// request, each of its rows a row's start (a row of a small box is a cache line or two the display
// server reads from memory another core has just written) and each of its pixels a pixel's copy.
// The whole surface is one long copy, a pixel of it far cheaper. The measurements:
// docs/performance.md, the present's model.
struct PresentCost {
    double request_ns;
    double row_ns;
    double pixel_ns;
    double whole_pixel_ns;
    // Whether joining boxes by this model was measured to pay on this path.
    bool joins;

    // A box's rows and pixels, without its request.
    double of_box(const SDL_Rect& box) const { return box.h * (row_ns + pixel_ns * box.w); }
    // The modelled cost of a present of these boxes.
    double of(std::span<const SDL_Rect> boxes) const;
    // And of the whole surface as one box.
    double of_whole(int width, int height) const;
};

// SDL's framebuffer of the window's surface, on Windows and where the program's own X11 puts
// cannot serve. On X11, of shared memory: one XShmPutImage a box, then one round trip a frame; on
// Windows one BitBlt a box, not measured on its own and taken as X11's. A small box costs mostly
// its request and its rows; joined, the bodies' frames took longer whatever the constants, so
// boxes go alone.
inline constexpr PresentCost SDL_FRAMEBUFFER_COST{1100, 90, 2, 0.8, false};

// X11's shared memory put by the program: each box copied row after row into memory of its own and
// put from there as an image of the box's width, which the server copies with no scratch image or
// region on the way, while the program goes on (no round trip a frame); the whole frame is SDL's
// one put. Joined, the bodies' frames took longer: the join and the larger copies cost more than
// the requests saved.
inline constexpr PresentCost X11_SHARED_BOXES_COST{200, 8, 0.3, 0.14, false};

// The native Wayland buffers: each box copied into a free buffer (and into those that missed it)
// and given as damage, which the compositor repaints box by box. The constants were chosen by the
// bodies' share of a core with the compositor's: joining this far costs both less than the boxes
// alone, and joining more moved the cost into the program's copies.
inline constexpr PresentCost WAYLAND_BUFFERS_COST{1000, 65, 4, 0.8, true};

// Joins boxes into groups, each shown as the box that bounds it, so that the present's modelled
// cost is about least (on a path where joining pays; elsewhere each box is its own group): a box joins a group nearby
// while the pixels its union adds cost less than the request it saves. Every pixel of the boxes is in a group. Keeps
// its room from frame to frame.
class BoxGroups {
public:
    // The groups of boxes inside a surface of width × height; valid until the next call.
    std::span<const SDL_Rect> join(std::span<const SDL_Rect> boxes, const PresentCost& cost, int width, int height);

private:
    // One pass over the boxes, joining each into a group near it or starting one.
    void join_once(std::span<const SDL_Rect> boxes, const PresentCost& cost, int width, int height);

    std::vector<SDL_Rect> groups_;
    std::vector<SDL_Rect> joined_;
    // The groups whose first box lies in each cell of a grid over the surface, as lists through
    // next_in_cell_.
    std::vector<int> first_in_cell_;
    std::vector<int> next_in_cell_;
};

}  // namespace renderer
