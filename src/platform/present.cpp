// Showing a frame: the changed boxes or the whole frame, a failed present, and the pacing by the
// display's refresh.
#include "platform/present.h"

#include "platform/clock.h"
#include "platform/frame_rate.h"
#include "platform/process.h"
#include "platform/window.h"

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

bool whole_frame_is_cheaper(std::span<const SDL_Rect> boxes, const SDL_Surface* surface) {
    if (boxes.size() > MOST_BOXES) {
        return true;
    }
    long area = 0;
    for (const SDL_Rect& box : boxes) {
        area += static_cast<long>(box.w) * box.h;
    }
    return 4 * area > MOST_BOXES_AREA_QUARTERS * surface->w * surface->h;
}

}  // namespace

void present(Canvas& screen) {
    if (!screen.seen()) {
        return;
    }
    FrameRecord& record = screen.record();
    record.settle();
    bool whole = record.whole_changed();
    std::span<const SDL_Rect> boxes;
    if (!whole) {
        // Built once a frame: the canvas keeps them inside the window.
        boxes = record.changed_boxes();
        whole = whole_frame_is_cheaper(boxes, screen.surface());
    }
    Presenter& presenter = *window_presenter();
    FrameRateCorner* corner = frame_rate_corner();
    if (corner) {
        corner->draw(screen.surface(), steady_nanoseconds());
        boxes = corner->with_box(boxes);
    }
    const Presenter::Shown shown = presenter.show(whole ? std::span<const SDL_Rect>{} : boxes, whole);
    if (corner) {
        corner->take_off(screen.surface());
    }
    if (shown == Presenter::Shown::shown) {
        record.mark_presented();
        return;
    }
    // A surface that SDL invalidated must not be kept in any case; taken anew, it fails again
    // only for a cause of its own, which is reported.
    if (shown == Presenter::Shown::failed && !record.showed_a_frame()) {
        report_failure(presenter.failed_call());
    }
    retake_surface();
}

void present_at_refresh(Canvas& screen) {
    present(screen);
    window_pacer().wait(refresh_rate(program_window()));
}

}  // namespace platform
