// The frames a second in the window's bottom-left corner, drawn over each frame at its present.
#include "platform/frame_rate.h"

#include "platform/font.h"
#include "platform/process.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr std::uint64_t SECOND = 1'000'000'000;
// The black around the text, and the box's distance from the window's edges, in pixels.
constexpr int PADDING = 3;
constexpr int MARGIN = 4;

// Made by show_frame_rate(), kept for the process.
std::unique_ptr<FrameRateCorner>& window_corner() {
    static std::unique_ptr<FrameRateCorner> corner;
    return corner;
}

}  // namespace

void FrameRateMeter::count(std::uint64_t now) {
    if (!started_) {
        started_ = true;
        start_ = now;
        return;
    }
    ++frames_;
    if (now - start_ >= SECOND) {
        rate_ = frames_ * static_cast<double>(SECOND) / static_cast<double>(now - start_);
        start_ = now;
        frames_ = 0;
    }
}

std::string frame_rate_text(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %.1f", rate);
    return text;
}

int frame_rate_points(int surface_height) { return std::clamp(surface_height / 30, 8, 32); }

SDL_Rect frame_rate_box(int surface_width, int surface_height, int text_width, int text_height) {
    const SDL_Rect wanted{MARGIN, surface_height - MARGIN - text_height - 2 * PADDING, text_width + 2 * PADDING,
                          text_height + 2 * PADDING};
    const SDL_Rect whole{0, 0, surface_width, surface_height};
    SDL_Rect cut{};
    return SDL_IntersectRect(&wanted, &whole, &cut) ? cut : SDL_Rect{};
}

SDL_Surface* FrameRateCorner::text_for(const SDL_Surface* surface, double rate) {
    const int points = frame_rate_points(surface->h);
    if (!font_) {
        constexpr std::array<const char*, 1> SAMPLES{"FPS: 0.0"};
        font_ = load_font(default_font_candidates(), points, SAMPLES);
        points_ = points;
    } else if (points != points_) {
        if (TTF_SetFontSize(font_, points) != 0) {
            report_failure("TTF_SetFontSize");
        }
        points_ = points;
        text_read_.clear();
    }
    const std::string text = frame_rate_text(rate);
    if (text_ && text == text_read_) {
        return text_;
    }
    SDL_FreeSurface(text_);
    text_read_.clear();
    text_ = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!text_) {
        report_failure("TTF_RenderUTF8_Blended");
        return nullptr;
    }
    text_read_ = text;
    return text_;
}

void FrameRateCorner::copy_box(SDL_Surface* surface, bool to_surface) {
    const std::ptrdiff_t bytes = surface->format->BytesPerPixel;
    const auto row = static_cast<std::size_t>(box_.w * bytes);
    under_.resize(row * static_cast<std::size_t>(box_.h));
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < box_.h; ++y) {
        Uint8* in_surface = pixels + static_cast<std::ptrdiff_t>(box_.y + y) * surface->pitch + box_.x * bytes;
        Uint8* kept = under_.data() + static_cast<std::size_t>(y) * row;
        std::memcpy(to_surface ? in_surface : kept, to_surface ? kept : in_surface, row);
    }
}

void FrameRateCorner::draw(SDL_Surface* surface, std::uint64_t now) {
    box_ = {};
    meter_.count(now);
    const std::optional<double> rate = meter_.rate();
    SDL_Surface* text = rate ? text_for(surface, *rate) : nullptr;
    if (!text) {
        return;
    }
    const SDL_Rect box = frame_rate_box(surface->w, surface->h, text->w, text->h);
    if (SDL_RectEmpty(&box) || SDL_LockSurface(surface) != 0) {
        return;
    }
    box_ = box;
    copy_box(surface, false);
    SDL_UnlockSurface(surface);
    SDL_FillRect(surface, &box_, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_Rect place{box_.x + PADDING, box_.y + PADDING, text->w, text->h};
    SDL_SetClipRect(surface, &box_);
    SDL_BlitSurface(text, nullptr, surface, &place);
    SDL_SetClipRect(surface, nullptr);
}

std::span<const SDL_Rect> FrameRateCorner::with_box(std::span<const SDL_Rect> boxes) {
    if (SDL_RectEmpty(&box_)) {
        return boxes;
    }
    boxes_.assign(boxes.begin(), boxes.end());
    boxes_.push_back(box_);
    return boxes_;
}

void FrameRateCorner::take_off(SDL_Surface* surface) {
    if (SDL_RectEmpty(&box_) || SDL_LockSurface(surface) != 0) {
        return;
    }
    copy_box(surface, true);
    SDL_UnlockSurface(surface);
}

void show_frame_rate() { window_corner() = std::make_unique<FrameRateCorner>(); }

FrameRateCorner* frame_rate_corner() { return window_corner().get(); }

}  // namespace platform
