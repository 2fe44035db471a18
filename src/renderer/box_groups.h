// A present's cost, a request's, a row's and a pixel's, and a frame's changed boxes joined by it into fewer,
// larger ones wherever one request for their union costs less than a request for each.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

namespace renderer {

// What showing a frame's boxes costs on one present path, in nanoseconds: each box sent costs a
// request, each of its rows a row's start and each of its pixels a pixel's copy; the whole surface
// is one long copy, a pixel of it far cheaper. Each present path gives its own model
// (docs/performance.md, the present's model).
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

// Joins boxes into groups, each shown as the box that bounds it, so that the present's modelled
// cost is about least (on a path where joining pays; elsewhere each box is its own group): a box
// joins a group nearby while the pixels its union adds cost less than the request it saves. Every
// pixel of the boxes is in a group. Keeps its room from frame to frame.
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
