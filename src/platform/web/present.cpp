// The present into the page's canvas: a 2D context's putImageData, box by box, from an ImageData
// over the surface's own pixels in the program's memory, so that nothing is copied on the way.
#include "platform/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace platform::web {
namespace {

// The canvas SDL's Emscripten driver shows its window in.
constexpr const char* CANVAS = "#canvas";

// A request crosses from the program into the browser and has its box checked and clipped; the
// pixels are copied as one block a row. The figures behind these: docs/performance.md, the page's
// present.
constexpr renderer::PresentCost CANVAS_COST{4000, 40, 1.5, 1, true};

// Puts the boxes (count of them, or the whole surface where count is -1) of the RGBA pixels, pitch
// bytes a row, into the canvas. The ImageData is made anew only when the surface or the memory
// under it changed (a growth of the memory replaces its buffer).
// clang-format off
EM_JS(void, put_boxes, (const void* pixels, int pitch, int height, const SDL_Rect* boxes, int count), {
    const canvas = Module['canvas'];
    let put = Module['animacoesPut'];
    if (!put || put.canvas !== canvas) {
        put = Module['animacoesPut'] = {canvas : canvas, context : canvas.getContext('2d', {alpha : false})};
    }
    if (!put.image || put.buffer !== HEAPU8.buffer || put.pixels !== pixels || put.pitch !== pitch ||
        put.height !== height) {
        put.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, pitch * height), pitch / 4, height);
        put.buffer = HEAPU8.buffer;
        put.pixels = pixels;
        put.pitch = pitch;
        put.height = height;
    }
    if (count < 0) {
        put.context.putImageData(put.image, 0, 0);
        return;
    }
    for (let box = boxes >> 2, end = box + 4 * count; box < end; box += 4) {
        put.context.putImageData(put.image, 0, 0, HEAP32[box], HEAP32[box + 1], HEAP32[box + 2], HEAP32[box + 3]);
    }
});
// clang-format on

SDL_Point canvas_size() {
    SDL_Point size{};
    if (emscripten_get_canvas_element_size(CANVAS, &size.x, &size.y) != EMSCRIPTEN_RESULT_SUCCESS) {
        return {};
    }
    return size;
}

class CanvasPresent final : public Presenter {
public:
    CanvasPresent() = default;
    CanvasPresent(const CanvasPresent&) = delete;
    CanvasPresent& operator=(const CanvasPresent&) = delete;
    ~CanvasPresent() override { SDL_FreeSurface(surface_); }

    // SDL sizes the canvas when the page's size or its devicePixelRatio change; a surface of the
    // size it has is made only then.
    SDL_Surface* take_surface() override {
        const SDL_Point size = canvas_size();
        if (surface_ && surface_->w == size.x && surface_->h == size.y) {
            return surface_;
        }
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        if (size.x <= 0 || size.y <= 0) {
            SDL_SetError("the canvas has no size");
            return nullptr;
        }
        // The bytes of RGBA32 are ImageData's, red first.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
        return surface_;
    }

    Shown show(std::span<const SDL_Rect> boxes, bool whole) override {
        const SDL_Point size = canvas_size();
        if (!surface_ || size.x != surface_->w || size.y != surface_->h) {
            return Shown::stale;
        }
        // The first frame's put, the whole canvas, comes in a task of its own, after the font's
        // opening and the first drawing (docs/performance.md, the page's start).
        if (!put_once_) {
            put_once_ = true;
            emscripten_sleep(0);
        }
        if (whole || !boxes.empty()) {
            put_boxes(surface_->pixels, surface_->pitch, surface_->h, boxes.data(),
                      whole ? -1 : static_cast<int>(boxes.size()));
        }
        return Shown::shown;
    }

    const renderer::PresentCost& cost() const override { return CANVAS_COST; }

private:
    SDL_Surface* surface_ = nullptr;
    bool put_once_ = false;
};

}  // namespace

// The window made, the browser has its turn before the font and the first frame, which then come
// in a task of their own (docs/performance.md, the page's start).
std::unique_ptr<Presenter> canvas_present() {
    emscripten_sleep(0);
    return std::make_unique<CanvasPresent>();
}

}  // namespace platform::web
