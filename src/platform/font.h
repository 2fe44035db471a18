// The font shipped with the program: where it is looked for, opening it, and its size.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <span>
#include <vector>

namespace platform {

// Where the font shipped with the program is looked for: data/ beside the executable, then
// the installed layout's ../share/animacoes/; on Windows, beside the executable alone. Never the
// working directory.
std::vector<std::filesystem::path> default_font_candidates();

// Opens the first candidate that renders every sample at `points`; the font lives until
// shut-down. When none does, names every path tried on stderr and ends with status 1.
TTF_Font* load_font(std::span<const std::filesystem::path> candidates, int points,
                    std::span<const char* const> samples);

// The first and last rows of a rendered text image (blended, ARGB8888) that hold any ink;
// first > last when none does.
struct InkRows {
    int first;
    int last;
};
InkRows ink_rows(const SDL_Surface* image);

// The size in points of text drawn in a scene at `scale`; never below 1.
int scaled_points(int points, double scale);

}  // namespace platform
