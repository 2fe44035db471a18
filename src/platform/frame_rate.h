// The frames a second in the window's bottom-left corner, as xscreensaver's hacks show theirs with
// -fps: drawn over each frame as it is presented, and taken off the surface once shown, so that
// the surface holds the frame's own drawings alone, as its record says (see FrameRecord).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Counts the frames shown and tells their rate over the last whole second.
class FrameRateMeter {
public:
    // A frame shown at `now`, in nanoseconds on a steady clock.
    void count(std::uint64_t now);

    // Frames a second over the last second measured; none before a second has passed.
    std::optional<double> rate() const { return rate_; }

private:
    bool started_ = false;
    std::uint64_t start_ = 0;
    int frames_ = 0;
    std::optional<double> rate_;
};

// What the corner reads: "FPS: 58.8".
std::string frame_rate_text(double rate);

// The text's size in points in a surface of that height: a thirtieth of it, from 8 to 32 points.
int frame_rate_points(int surface_height);

// The box that a text of that size takes, with its margin of black, at the surface's bottom-left
// corner; cut to the surface.
SDL_Rect frame_rate_box(int surface_width, int surface_height, int text_width, int text_height);

// The rate drawn over the frames of one surface after another, in the font shipped with the
// program, opened at the first rate drawn.
class FrameRateCorner {
public:
    FrameRateCorner() = default;
    FrameRateCorner(const FrameRateCorner&) = delete;
    FrameRateCorner& operator=(const FrameRateCorner&) = delete;
    // The text is memory alone: freeing it at exit asks no display for anything.
    ~FrameRateCorner() { SDL_FreeSurface(text_); }

    // At a present, over the frame settled in the surface, before it is shown: counts the frame
    // and draws the rate once a second has been measured, keeping the pixels it covers.
    void draw(SDL_Surface* surface, std::uint64_t now);

    // The box drawn over this frame; empty where nothing was.
    const SDL_Rect& box() const { return box_; }

    // The present's boxes with the rate's; `boxes` alone where nothing was drawn.
    std::span<const SDL_Rect> with_box(std::span<const SDL_Rect> boxes);

    // Once the frame has gone to the screen: the pixels the rate covered, as the frame drew them.
    void take_off(SDL_Surface* surface);

private:
    // The text at the surface's size for the rate, rendered again only when it reads otherwise.
    SDL_Surface* text_for(const SDL_Surface* surface, double rate);
    // Copies the box's rows between the surface and under_.
    void copy_box(SDL_Surface* surface, bool to_surface);

    FrameRateMeter meter_;
    TTF_Font* font_ = nullptr;
    int points_ = 0;
    SDL_Surface* text_ = nullptr;
    std::string text_read_;
    SDL_Rect box_{};
    // Each keeps its room from frame to frame.
    std::vector<Uint8> under_;
    std::vector<SDL_Rect> boxes_;
};

// Before the first display set-up: from now on every present shows the frames a second.
void show_frame_rate();

// The window's corner once show_frame_rate() was called; null otherwise.
FrameRateCorner* frame_rate_corner();

}  // namespace platform
