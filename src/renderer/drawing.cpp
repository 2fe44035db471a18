// One drawing of a frame, a disc or an image in its box: kept to be told from the next frame's,
// and drawn again from the record.
#include "renderer/drawing.h"

#include "failure/report.h"
#include "renderer/disc.h"

#include <algorithm>

namespace renderer {

void draw(SDL_Surface* surface, const Drawing& drawing) {
    if (SDL_Surface* image = drawing.image) {
        // SDL_BlitSurface writes the part it drew into its rectangle: a copy is given.
        SDL_Rect place = drawing.whole_box;
        if (SDL_BlitSurface(image, nullptr, surface, &place) != 0) {
            failure::report_failure("SDL_BlitSurface");
        }
        return;
    }
    const int radius = drawing.whole_box.w / 2;
    fill_disc(surface, drawing.whole_box.x + radius, drawing.whole_box.y + radius, radius, drawing.pixel);
}

// Ordinary stores keep the frame in cache for the drawing that follows; SDL_FillRect's streaming
// stores send it to memory, and every disc's rows must then come back.
void fill_box(SDL_Surface* surface, const SDL_Rect& box, Uint32 pixel) {
    if (surface->format->BytesPerPixel != 4) {
        SDL_Rect area = box;
        if (SDL_FillRect(surface, &area, pixel) != 0) {
            failure::report_failure("SDL_FillRect");
        }
        return;
    }
    for (int y = box.y; y < box.y + box.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::fill_n(row + box.x, box.w, pixel);
    }
}

}  // namespace renderer
