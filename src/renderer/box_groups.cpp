// A present's cost, a request's, a row's and a pixel's, and a frame's changed boxes joined by it into fewer,
// larger ones wherever one request for their union costs less than a request for each.
#include "renderer/box_groups.h"

#include <algorithm>
#include <utility>

namespace renderer {
namespace {

SDL_Rect bounds(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

// How far apart, centre to centre, across and down, two small boxes in a row or in a column may
// lie and still be worth joining: a grid of cells that size, and the eight around a box's own,
// hold the groups worth trying.
SDL_Point reach(const PresentCost& cost, int width, int height) {
    constexpr double SMALL = 8;
    const double across = SMALL + (cost.request_ns + SMALL * cost.row_ns) / (SMALL * cost.pixel_ns);
    const double down = SMALL + cost.request_ns / (cost.row_ns + SMALL * cost.pixel_ns);
    const auto cell = [](double length, int most) {
        return length < most ? std::max(static_cast<int>(length), 8) : std::max(most, 1);
    };
    return {cell(across, width), cell(down, height)};
}

}  // namespace

double PresentCost::of(std::span<const SDL_Rect> boxes) const {
    double total = request_ns * static_cast<double>(boxes.size());
    for (const SDL_Rect& box : boxes) {
        total += of_box(box);
    }
    return total;
}

double PresentCost::of_whole(int width, int height) const {
    return request_ns + whole_pixel_ns * static_cast<double>(width) * height;
}

std::span<const SDL_Rect> BoxGroups::join(std::span<const SDL_Rect> boxes, const PresentCost& cost, int width,
                                          int height) {
    if (!cost.joins) {
        return boxes;
    }
    join_once(boxes, cost, width, height);
    // Groups grown by the first pass may now be worth joining with each other.
    if (groups_.size() < boxes.size()) {
        std::swap(groups_, joined_);
        join_once(joined_, cost, width, height);
    }
    return groups_;
}

void BoxGroups::join_once(std::span<const SDL_Rect> boxes, const PresentCost& cost, int width, int height) {
    const SDL_Point cell = reach(cost, width, height);
    const int columns = width / cell.x + 1;
    const int rows = height / cell.y + 1;
    first_in_cell_.assign(static_cast<std::size_t>(columns) * rows, -1);
    groups_.clear();
    next_in_cell_.clear();
    for (const SDL_Rect& box : boxes) {
        const int column = std::clamp((box.x + box.w / 2) / cell.x, 0, columns - 1);
        const int row = std::clamp((box.y + box.h / 2) / cell.y, 0, rows - 1);
        const double box_cost = cost.of_box(box);
        int best = -1;
        // A join pays while what its union adds costs less than the request it saves.
        double best_added = cost.request_ns;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r) {
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns - 1); ++c) {
                for (int g = first_in_cell_[static_cast<std::size_t>(r) * columns + c]; g >= 0;
                     g = next_in_cell_[static_cast<std::size_t>(g)]) {
                    const SDL_Rect& group = groups_[static_cast<std::size_t>(g)];
                    const double added = cost.of_box(bounds(group, box)) - cost.of_box(group) - box_cost;
                    if (added < best_added) {
                        best_added = added;
                        best = g;
                    }
                }
            }
        }
        if (best >= 0) {
            SDL_Rect& group = groups_[static_cast<std::size_t>(best)];
            group = bounds(group, box);
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(row) * columns + column;
        groups_.push_back(box);
        next_in_cell_.push_back(first_in_cell_[at]);
        first_in_cell_[at] = static_cast<int>(groups_.size() - 1);
    }
}

}  // namespace renderer
