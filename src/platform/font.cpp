// The font shipped with the program: where it is looked for, opening it, and its size.
#include "platform/font.h"

#include "platform/process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {
namespace {

// SDL takes and gives paths in UTF-8 on every system; std::filesystem's narrow strings are
// Windows' code page there.
std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path from_utf8(std::string_view text) { return std::u8string(text.begin(), text.end()); }

// A font cut short may still open, and then renders its lost glyphs as nothing: every
// sample must render, and with ink. SDL's error is told in its own words.
Message font_problem(const std::filesystem::path& path, int points, std::span<const char* const> samples,
                     TTF_Font*& opened) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return {"not found", "não encontrado"};
    }
    TTF_Font* candidate = TTF_OpenFont(utf8(path).c_str(), points);
    if (!candidate) {
        const std::string sdl_error = SDL_GetError();
        return {sdl_error, sdl_error};
    }
    for (const char* sample : samples) {
        SDL_Surface* image = TTF_RenderUTF8_Blended(candidate, sample, SDL_Color{255, 255, 255, 255});
        const InkRows rows = image ? ink_rows(image) : InkRows{0, -1};
        SDL_FreeSurface(image);
        const bool usable = rows.first <= rows.last;
        if (!usable) {
            TTF_CloseFont(candidate);
            return {"cannot render " + quoted(sample), "não desenha " + quoted(sample)};
        }
    }
    opened = candidate;
    return {};
}

}  // namespace

std::vector<std::filesystem::path> default_font_candidates() {
    std::filesystem::path base;
    if (char* path = SDL_GetBasePath()) {
        base = from_utf8(path);
        SDL_free(path);
    }
    std::vector<std::filesystem::path> candidates;
    for (const char* folder : {ANIMACOES_FONT_FOLDERS}) {
        candidates.push_back(base / folder / "freesansbold.ttf");
    }
    return candidates;
}

TTF_Font* load_font(std::span<const std::filesystem::path> candidates, int points,
                    std::span<const char* const> samples) {
    Message tried;
    for (const auto& path : candidates) {
        TTF_Font* opened = nullptr;
        const Message problem = font_problem(path, points, samples, opened);
        if (opened) {
            // Closed by the shut-down alone, never by a destructor that exit() runs.
            close_at_shut_down([opened] { TTF_CloseFont(opened); });
            return opened;
        }
        const std::string separator = tried.english.empty() ? "" : "; ";
        tried.english += separator + utf8(path) + " (" + problem.english + ")";
        tried.portuguese += separator + utf8(path) + " (" + problem.portuguese + ")";
    }
    fail_with({"cannot open the font: " + tried.english, "Não foi possível abrir a fonte: " + tried.portuguese});
}

InkRows ink_rows(const SDL_Surface* image) {
    auto has_ink = [image](int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * image->pitch);
        return std::any_of(row, row + image->w, [](Uint32 pixel) { return (pixel >> 24) != 0; });
    };
    int first = 0;
    while (first < image->h && !has_ink(first)) {
        ++first;
    }
    int last = image->h - 1;
    while (last >= first && !has_ink(last)) {
        --last;
    }
    return {first, last};
}

int scaled_points(int points, double scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

}  // namespace platform
