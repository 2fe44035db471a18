// The font shipped with the program: where it is looked for, opening it, and its size.
#include "platform/font.h"

#include "platform/process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {
namespace {

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

struct OpenedFont {
    std::unique_ptr<TTF_Font, FontDeleter> font;
    int points = 0;
    int current_points = 0;
} opened_font;

bool has_ink(const SDL_Surface* image) {
    // Blended text is ARGB8888: any alpha at all is ink.
    for (int y = 0; y < image->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        if (std::any_of(row, row + image->w, [](Uint32 pixel) { return (pixel >> 24) != 0; })) {
            return true;
        }
    }
    return false;
}

// A font cut short may still open, and then renders its lost glyphs as nothing: every
// sample must render, and with ink.
std::string font_problem(const std::filesystem::path& path, int points, std::span<const char* const> samples,
                         TTF_Font*& opened) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return "not found";
    }
    TTF_Font* candidate = TTF_OpenFont(path.c_str(), points);
    if (!candidate) {
        return SDL_GetError();
    }
    for (const char* sample : samples) {
        SDL_Surface* image = TTF_RenderUTF8_Blended(candidate, sample, SDL_Color{255, 255, 255, 255});
        const bool usable = image && has_ink(image);
        SDL_FreeSurface(image);
        if (!usable) {
            TTF_CloseFont(candidate);
            return "cannot render \"" + std::string(sample) + "\"";
        }
    }
    opened = candidate;
    return {};
}

}  // namespace

std::vector<std::filesystem::path> default_font_candidates() {
    std::filesystem::path base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
    return {base / "data" / "freesansbold.ttf", base / ANIMACOES_INSTALLED_DATA_DIR / "freesansbold.ttf"};
}

TTF_Font* load_font(std::span<const std::filesystem::path> candidates, int points,
                    std::span<const char* const> samples) {
    std::string tried;
    for (const auto& path : candidates) {
        TTF_Font* opened = nullptr;
        const std::string problem = font_problem(path, points, samples, opened);
        if (opened) {
            opened_font = {std::unique_ptr<TTF_Font, FontDeleter>(opened), points, points};
            return opened;
        }
        tried += (tried.empty() ? "" : "; ") + path.string() + " (" + problem + ")";
    }
    fail_with(("cannot open the font: " + tried).c_str());
}

int scaled_points(int points, double scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

void scale_font(double scale) {
    if (!opened_font.font) {
        return;
    }
    const int points = scaled_points(opened_font.points, scale);
    if (points == opened_font.current_points) {
        return;
    }
    if (TTF_SetFontSize(opened_font.font.get(), points) != 0) {
        report_failure("TTF_SetFontSize");
        return;
    }
    opened_font.current_points = points;
}

void close_font() { opened_font = {}; }

}  // namespace platform
