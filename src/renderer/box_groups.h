// A present's cost, a request's, a row's and a pixel's, and a frame's changed boxes joined by it into fewer,
// larger ones wherever one request for their union costs less than a request for each.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

namespace platform {

// What showing a frame's boxes costs on one present path, in nanoseconds, measured by the window
// benchmarks: each box sent costs a request (BM_WindowBoxes), each of its rows a row's start
// (BM_WindowBoxRows: a row of a small box is a cache line or two the display server reads from
// memory another core has just written) and each of its pixels a pixel's copy. The whole surface
// is one long copy, a pixel of it far cheaper (BM_WindowBoxArea, BM_WindowClearPresent).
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

// SDL's framebuffer of the window's surface. On X11, of shared memory: one XShmPutImage a box,
// then one round trip a frame; on Windows one BitBlt a box, not measured on its own and taken as
// X11's. Under Xvfb on 8 shared cores (load 4-13; make bench's window benchmarks, medians of 9,
// twice), 256 boxes of 8 × H drawn just before each present took 0.37 ms at H = 4 and 1.7-2.0 ms
// at H = 64 (BM_WindowBoxRows: 90-105 ns a row of 8 pixels), 13 × 13 boxes 2.56 µs each from 256
// to 1024 (BM_WindowBoxes), bands of the whole width 0.7-0.9 ns a pixel (BM_WindowBoxArea), the
// whole frame as much. A small box costs mostly its request and its rows. Joined, the bodies'
// frames took longer whatever the constants (BM_WindowCelestialFrame, interleaved runs: 5-10 % at
// scale 1 with a union's pixel at 3 ns, 15-40 % at scale 2 with it at 10 ns): boxes go alone.
inline constexpr PresentCost SDL_FRAMEBUFFER_COST{1100, 90, 2, 0.8, false};

// The native Wayland buffers: each box copied into a free buffer (and into those that missed it)
// and given as damage, which the compositor repaints box by box. BM_WindowBoxes sees the program's
// side alone; the constants were chosen by the bodies' share of a core with sway's
// (BM_CelestialShare under sway, three runs each): 28.8-31.0 % against 30.0-34.6 % for the boxes
// alone; joining more (a request at 4-20 µs) moved the cost into the program's copies.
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

}  // namespace platform
