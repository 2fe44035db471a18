// A filled disc drawn straight into a surface's rows.
#pragma once

#include "renderer/color.h"

#include <SDL.h>

namespace renderer {

// Fills the pixels whose distance from (cx, cy) is under radius + 1/2, so a disc is
// 2 * radius + 1 pixels across; whatever falls outside the clip rectangle is left alone.
void fill_disc(SDL_Surface* surface, int cx, int cy, int radius, Color color);

// The same in a pixel value of the surface's format, for callers that map the colour once.
void fill_disc(SDL_Surface* surface, int cx, int cy, int radius, Uint32 pixel);

// Asks for the rows of a disc wholly inside the surface to be brought into cache ahead of its
// drawing: a frame of many discs in a surface just cleared, and so out of the nearer caches,
// hides the memory's latency this way. Changes no pixel.
void prefetch_disc(const SDL_Surface* surface, int cx, int cy, int radius);

}  // namespace renderer
