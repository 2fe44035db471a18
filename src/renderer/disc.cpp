// A filled disc drawn straight into a surface's rows.
#include "renderer/disc.h"

#include "failure/report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace renderer {
namespace {

// dx² + dy² < (r + 1/2)² holds for whole numbers exactly when dx² + dy² <= r² + r.
constexpr int half_width(int radius, int dy) {
    // Starts at the widest and narrows until the row fits. For radius 2 the limit is 6: dy 0 and 1
    // keep width 2 (4 and 5), dy 2 falls to 1 (8, then 5), so the rows are 3, 5, 5, 5 and 3
    // pixels. With |dy| <= radius it stops at 0 at the latest.
    int width = radius;
    while (width * width + dy * dy > radius * radius + radius) {
        --width;
    }
    return width;
}

// Both ends are inclusive and nothing is clipped here: the caller passes left <= right, inside the
// surface.
void fill_span(SDL_Surface* surface, int y, int left, int right, Uint32 pixel) {
    // The pitch counts bytes, so the row is found in bytes before the cast to a pixel type.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    const int bytes = surface->format->BytesPerPixel;
    const int count = right - left + 1;
    if (bytes == 4) {
        std::fill_n(reinterpret_cast<std::uint32_t*>(row) + left, count, pixel);
    } else if (bytes == 2) {
        std::fill_n(reinterpret_cast<std::uint16_t*>(row) + left, count, static_cast<std::uint16_t>(pixel));
    } else {
        // No integer type has three bytes, so such pixels are copied bytewise.
        std::uint8_t* at = row + static_cast<std::ptrdiff_t>(left) * bytes;
        for (int i = 0; i < count; ++i, at += bytes) {
            std::memcpy(at, &pixel, static_cast<std::size_t>(bytes));
        }
    }
}

// Any disc, clipped row by row.
void fill_clipped_disc(SDL_Surface* surface, int cx, int cy, int radius, Uint32 pixel) {
    const SDL_Rect& clip = surface->clip_rect;
    const int clip_right = clip.x + clip.w - 1;
    const int clip_bottom = clip.y + clip.h - 1;
    // Goes outward from the centre row, so that one width serves the two rows at the same distance
    // above and below.
    for (int dy = 0; dy <= radius; ++dy) {
        const int width = half_width(radius, dy);
        const int left = std::max(cx - width, clip.x);
        const int right = std::min(cx + width, clip_right);
        if (left > right) {
            continue;
        }
        if (cy - dy >= clip.y && cy - dy <= clip_bottom) {
            fill_span(surface, cy - dy, left, right, pixel);
        }
        // At dy 0 both rows are the same one, already filled above.
        if (dy != 0 && cy + dy >= clip.y && cy + dy <= clip_bottom) {
            fill_span(surface, cy + dy, left, right, pixel);
        }
    }
}

// The small discs of the animations, wholly inside and four bytes a pixel, are by far the
// most drawn: each radius has its rows' widths fixed at compile time, so a disc is a run of
// stores with no loop to mispredict.
constexpr int LARGEST_UNROLLED_RADIUS = 8;

template <int HALF_WIDTH>
void fill_row(std::uint8_t* row_centre, Uint32 pixel) {
    // Takes a pointer to the row's middle pixel and checks no bounds; the count is a constant the
    // compiler can unroll.
    std::fill_n(reinterpret_cast<std::uint32_t*>(row_centre) - HALF_WIDTH, 2 * HALF_WIDTH + 1, pixel);
}

// ROW runs from 0 to 2 × RADIUS, so ROW - RADIUS is the distance from the centre row, negative
// above it. As a template argument, half_width is worked out at compile time.
template <int RADIUS, int... ROW>
void fill_rows(std::uint8_t* centre, int pitch, Uint32 pixel, std::integer_sequence<int, ROW...>) {
    (fill_row<half_width(RADIUS, ROW - RADIUS)>(centre + static_cast<std::ptrdiff_t>(ROW - RADIUS) * pitch, pixel),
     ...);
}

template <int RADIUS>
void fill_whole_disc(std::uint8_t* centre, int pitch, Uint32 pixel) {
    fill_rows<RADIUS>(centre, pitch, pixel, std::make_integer_sequence<int, 2 * RADIUS + 1>{});
}

using WholeDisc = void (*)(std::uint8_t*, int, Uint32);

template <int... RADIUS>
constexpr std::array<WholeDisc, sizeof...(RADIUS)> whole_discs(std::integer_sequence<int, RADIUS...>) {
    return {fill_whole_disc<RADIUS>...};
}

// Indexed by the radius itself, from 0 to the largest, hence the one added.
constexpr auto WHOLE_DISCS = whole_discs(std::make_integer_sequence<int, LARGEST_UNROLLED_RADIUS + 1>{});

}  // namespace

void fill_disc(SDL_Surface* surface, int cx, int cy, int radius, Color color) {
    fill_disc(surface, cx, cy, radius, SDL_MapRGB(surface->format, color.r, color.g, color.b));
}

void fill_disc(SDL_Surface* surface, int cx, int cy, int radius, Uint32 pixel) {
    const SDL_Rect& clip = surface->clip_rect;
    // Leaves before any lock when the disc's box misses the clip. With a clip of columns 0 to 99
    // and radius 3, cx = -3 still touches column 0 and cx = -4 does not; cx = 102 touches column
    // 99 and 103 does not.
    if (radius < 0 || cx + radius < clip.x || cx - radius >= clip.x + clip.w || cy + radius < clip.y ||
        cy - radius >= clip.y + clip.h) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) {
        failure::report_failure("SDL_LockSurface");
        return;
    }
    // The unrolled discs write without clipping, so the whole box must lie inside the clip, not
    // just the surface. The early return has ruled out a negative radius, which would index before
    // the table.
    const bool whole = cx - radius >= clip.x && cx + radius < clip.x + clip.w && cy - radius >= clip.y &&
                       cy + radius < clip.y + clip.h;
    if (whole && radius <= LARGEST_UNROLLED_RADIUS && surface->format->BytesPerPixel == 4) {
        // Read only after the lock, since SDL may set a surface's pixels pointer when locking it.
        auto* centre = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(cy) * surface->pitch +
                       static_cast<std::ptrdiff_t>(cx) * 4;
        WHOLE_DISCS[static_cast<std::size_t>(radius)](centre, surface->pitch, pixel);
    } else {
        fill_clipped_disc(surface, cx, cy, radius, pixel);
    }
    if (locked) {
        SDL_UnlockSurface(surface);
    }
}

void prefetch_disc(const SDL_Surface* surface, int cx, int cy, int radius) {
    // A disc that crosses the surface's edge is skipped, so no address outside the pixels is
    // formed; a missed hint costs only time.
    if (cx < radius || cy < radius || cx + radius >= surface->w || cy + radius >= surface->h) {
        return;
    }
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(cy - radius) * surface->pitch +
                      static_cast<std::ptrdiff_t>(cx - radius) * surface->format->BytesPerPixel;
    for (int dy = -radius; dy <= radius; ++dy, row += surface->pitch) {
        // The 1 announces a write. Each row gets one hint, at the left edge of the disc's box.
        __builtin_prefetch(row, 1);
    }
}

}  // namespace renderer
