// Showing a frame: SDL's present path, the changed boxes or the whole frame, a failed present, and
// the pacing by the display's refresh.
#include "platform/present.h"

#include "platform/process.h"
#include "platform/refresh_pacer.h"
#include "platform/video_session.h"
#include "platform/wayland_present.h"
#include "platform/window.h"

#include <string_view>

namespace platform {
namespace {

// SDL's X11 present sends one request per rectangle, and the server's cost per request soon
// outweighs the copy of a whole frame. Measured by make bench under Xvfb on 2 cores, medians of
// 5 (BM_WindowClearPresent, BM_WindowBoxes, BM_WindowBoxArea): a whole 1920 × 1080 clear and
// present took 1.2-1.3 ms; 32 boxes of 13 × 13 pixels 0.12 ms, 256 of them 0.29 ms, 1024 0.75 ms
// and 2048 1.37 ms; bands covering a quarter of the window 0.24 ms, three quarters 0.56 ms and all
// of it 0.73 ms. Beyond 1500 boxes, or boxes covering three quarters of the window, the whole
// frame costs no more. The fireworks' 50 or so boxes go as boxes, and so do the 440 or so that the
// celestial bodies change a frame.
constexpr std::size_t MOST_BOXES = 1500;
constexpr long MOST_BOXES_AREA_QUARTERS = 3;

// The menu's loop is paced on one grid of refreshes from its first frame to its last.
RefreshPacer pacer;

bool whole_frame_is_cheaper(Canvas& screen) {
    if (screen.whole_changed()) {
        return true;
    }
    const std::span<const SDL_Rect> boxes = screen.changed_boxes();
    if (boxes.size() > MOST_BOXES) {
        return true;
    }
    long area = 0;
    for (const SDL_Rect& box : boxes) {
        area += static_cast<long>(box.w) * box.h;
    }
    const SDL_Surface* surface = screen.surface();
    return 4 * area > MOST_BOXES_AREA_QUARTERS * surface->w * surface->h;
}

// What became of a frame presented: shown, not shown on Wayland buffers that no longer fit the
// window (made again, without a word), or failed.
enum class Shown { shown, stale, failed };

// Shows what changed since the last frame, or the whole frame; on a failure, *failed_call names
// the SDL function that failed. The canvas keeps its boxes inside the window.
Shown present_changes(Canvas& screen, const char** failed_call) {
    screen.settle();
    const bool whole = whole_frame_is_cheaper(screen);
    const std::span<const SDL_Rect> boxes = whole ? std::span<const SDL_Rect>{} : screen.changed_boxes();
    if (wayland_present_started()) {
        return present_wayland(boxes, whole) ? Shown::shown : Shown::stale;
    }
    SDL_Window* window = program_window();
    *failed_call = "SDL_UpdateWindowSurface";
    if (whole) {
        return SDL_UpdateWindowSurface(window) == 0 ? Shown::shown : Shown::failed;
    }
    if (boxes.empty()) {
        return Shown::shown;
    }
    return SDL_UpdateWindowSurfaceRects(window, boxes.data(), static_cast<int>(boxes.size())) == 0 ? Shown::shown
                                                                                                   : Shown::failed;
}

}  // namespace

bool prefer_shared_memory_present() {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11" || SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) {
        return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return true;
}

// SDL chooses its present path once per video subsystem.
void fall_back_to_default_present() {
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    restart_video();
}

void present(Canvas& screen) {
    if (!screen.seen()) {
        return;
    }
    const char* failed_call = nullptr;
    const Shown shown = present_changes(screen, &failed_call);
    if (shown == Shown::shown) {
        screen.mark_presented();
        return;
    }
    // SDL invalidates the window's surface when the window changes under the program (a resize,
    // a full-screen switch, even one that keeps the size), and then frees it for a new one at the
    // next SDL_GetWindowSurface: the old one must not be kept in any case. A surface taken anew
    // fails again only for a cause of its own, which is reported. Wayland buffers of a size that is
    // no longer the window's are made again without a word.
    if (shown == Shown::failed && !screen.showed_a_frame()) {
        report_failure(failed_call);
    }
    retake_surface();
}

void present_at_refresh(Canvas& screen) {
    present(screen);
    pacer.wait(refresh_rate(program_window()));
}

}  // namespace platform
