// Showing a frame: the changed boxes or the whole frame, a failed present, and the pacing by the
// display's refresh.
#include "platform/present.h"

#include "platform/clock.h"
#include "platform/door.h"
#include "platform/frame_rate.h"
#include "platform/process.h"
#include "platform/refresh_pacer.h"
#include "platform/state.h"
#include "platform/window.h"

namespace platform {
namespace {

// The menu's present at the display's refresh, on one grid from its first frame to its last; never
// destroyed, as the platform's state.
RefreshPacer& menu_pacer() {
    static auto* const pacer = new RefreshPacer;
    return *pacer;
}

}  // namespace

bool present(renderer::Canvas& screen) {
    if (!screen.seen()) {
        return false;
    }
    renderer::FrameRecord& record = screen.record();
    record.settle();
    bool whole = record.whole_changed();
    std::span<const SDL_Rect> boxes;
    Presenter& presenter = *window_presenter();
    if (!whole) {
        // Built once a frame: the canvas keeps them inside the window. Past some boxes, or some
        // area, one whole frame costs less.
        const renderer::PresentCost& cost = presenter.cost();
        boxes = record.changed_boxes(cost);
        whole = cost.of(boxes) >= cost.of_whole(screen.surface()->w, screen.surface()->h);
    }
    FrameRateCorner* corner = frame_rate_corner();
    if (corner) {
        corner->draw(screen.surface(), steady_nanoseconds());
        boxes = corner->with_box(boxes);
    }
    const bool anything = whole || !boxes.empty();
    const Presenter::Shown shown = presenter.show(whole ? std::span<const SDL_Rect>{} : boxes, whole);
    if (corner) {
        corner->take_off(screen.surface());
    }
    if (shown == Presenter::Shown::shown) {
        record.mark_presented();
        return anything;
    }
    // A surface that SDL invalidated must not be kept in any case; taken anew, it fails again
    // only for a cause of its own, which is reported.
    if (shown == Presenter::Shown::failed && !record.showed_a_frame()) {
        report_failure(presenter.failed_call());
    }
    retake_surface();
    return false;
}

void present_at_refresh(renderer::Canvas& screen) {
    if (!present(screen) && state().window.taken->wait_while_still()) {
        return;
    }
    menu_pacer().wait(refresh_rate(program_window()));
}

}  // namespace platform
