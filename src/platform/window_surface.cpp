// SDL's own surface of the window, shown by SDL_UpdateWindowSurface(Rects).
#include "platform/presenter.h"

namespace platform {
namespace {

class WindowSurface final : public Presenter {
public:
    explicit WindowSurface(SDL_Window* window) : window_(window) {}

    // SDL invalidates the window's surface when the window changes under the program (a resize, a
    // full-screen switch, even one that keeps the size), and frees it for a new one here.
    SDL_Surface* take_surface() override { return SDL_GetWindowSurface(window_); }

    Shown show(std::span<const SDL_Rect> boxes, bool whole) override {
        failed_call_ = "SDL_UpdateWindowSurface";
        if (whole) {
            return SDL_UpdateWindowSurface(window_) == 0 ? Shown::shown : Shown::failed;
        }
        if (boxes.empty()) {
            return Shown::shown;
        }
        return SDL_UpdateWindowSurfaceRects(window_, boxes.data(), static_cast<int>(boxes.size())) == 0 ? Shown::shown
                                                                                                        : Shown::failed;
    }

    const renderer::PresentCost& cost() const override { return WINDOW_SURFACE_COST; }

private:
    SDL_Window* window_;
};

}  // namespace

std::unique_ptr<Presenter> window_surface_presenter(SDL_Window* window) {
    return std::make_unique<WindowSurface>(window);
}

}  // namespace platform
