// The present on X11: SDL's window surface, its changed boxes put from shared memory of our own.
#include "platform/x11/present_cost.h"
#include "platform/x11/x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <cstddef>
#include <cstring>

namespace platform::x11 {
namespace {

// A frame's boxes go into the half the frame before did not use, so that the server may still be
// copying that frame's boxes while this one's are written.
constexpr std::size_t HALVES = 2;

// The share of the window's pixels that a half holds; the boxes of a frame that hold more (rare:
// the present's model shows the whole frame past about half) go through SDL's present.
constexpr std::size_t HALF_SHARE_DIVISOR = 4;

struct Half {
    std::size_t first_pixel = 0;
    // The serial of the last put from this half, which the server must have done before the
    // half is written again.
    unsigned long last_put = 0;
    bool put = false;
};

bool attach_refused = false;
XErrorHandler handler_before_attach = nullptr;

// Only while the segment is attached: a server that cannot reach our memory (a display over the
// network) refuses the attach, which leaves SDL's present in place. Any other error is the
// handler's that was in place.
int note_attach_refused(Display* display, XErrorEvent* error) {
    if (error->error_code == BadAccess) {
        attach_refused = true;
        return 0;
    }
    return handler_before_attach ? handler_before_attach(display, error) : 0;
}

class SharedMemoryPresent final : public Presenter {
public:
    SharedMemoryPresent() = default;
    SharedMemoryPresent(const SharedMemoryPresent&) = delete;
    SharedMemoryPresent& operator=(const SharedMemoryPresent&) = delete;
    ~SharedMemoryPresent() override;

    // False, with nothing left made, where the server has no shared memory, the window's pixels are
    // not 32 bits of a 24-bit depth, or SDL's window surface is not in their layout.
    bool start(SDL_Window* window, Display* display, Window x_window);

    SDL_Surface* take_surface() override;

    // The boxes, each copied row after row into a half and put from there: the server's own copy
    // of a put whose image is as wide as the box, with no scratch image or region on the way. The
    // whole frame, and boxes that a half cannot hold, go through SDL's present.
    Shown show(std::span<const SDL_Rect> boxes, bool whole) override;

    const renderer::PresentCost& cost() const override { return SHARED_BOXES_COST; }

private:
    bool attach(std::size_t half_pixels);
    void detach();
    // Until the server has done every put from the half.
    void wait_until_done(const Half& half);
    Shown show_through_sdl(std::span<const SDL_Rect> boxes, bool whole);

    SDL_Window* window_ = nullptr;
    Display* display_ = nullptr;
    Window x_window_ = 0;
    GC context_ = nullptr;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    XShmSegmentInfo segment_{};
    // One box's image in a half: its size and place set before each put.
    XImage* box_image_ = nullptr;
    std::size_t half_pixels_ = 0;
    std::array<Half, HALVES> halves_;
    std::size_t next_half_ = 0;
    SDL_Surface* surface_ = nullptr;
};

SharedMemoryPresent::~SharedMemoryPresent() {
    detach();
    if (context_) {
        XFreeGC(display_, context_);
    }
}

bool SharedMemoryPresent::start(SDL_Window* window, Display* display, Window x_window) {
    window_ = window;
    display_ = display;
    x_window_ = x_window;
    XWindowAttributes attributes{};
    if (!XShmQueryExtension(display_) || !XGetWindowAttributes(display_, x_window_, &attributes)) {
        return false;
    }
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    XGCValues values{};
    values.graphics_exposures = False;
    context_ = XCreateGC(display_, x_window_, GCGraphicsExposures, &values);
    return take_surface() != nullptr;
}

bool SharedMemoryPresent::attach(std::size_t half_pixels) {
    detach();
    box_image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_, 1, 1);
    if (!box_image_) {
        return false;
    }
    const SDL_PixelFormat& format = *surface_->format;
    if (depth_ != 24 || box_image_->bits_per_pixel != 32 || format.BytesPerPixel != 4 ||
        box_image_->red_mask != format.Rmask || box_image_->green_mask != format.Gmask ||
        box_image_->blue_mask != format.Bmask) {
        detach();
        return false;
    }
    segment_.shmid = shmget(IPC_PRIVATE, half_pixels * HALVES * 4, IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
        detach();
        return false;
    }
    segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    // Once both sides have let it go, the segment is gone, whatever ends the program.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        segment_.shmaddr = nullptr;
        detach();
        return false;
    }
    segment_.readOnly = True;
    attach_refused = false;
    handler_before_attach = XSetErrorHandler(note_attach_refused);
    XShmAttach(display_, &segment_);
    XSync(display_, False);
    XSetErrorHandler(handler_before_attach);
    if (attach_refused) {
        shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        detach();
        return false;
    }
    half_pixels_ = half_pixels;
    for (std::size_t at = 0; at < HALVES; ++at) {
        halves_[at] = Half{at * half_pixels, 0, false};
    }
    return true;
}

void SharedMemoryPresent::detach() {
    if (segment_.shmaddr) {
        XShmDetach(display_, &segment_);
        XSync(display_, False);
        shmdt(segment_.shmaddr);
    }
    segment_ = {};
    if (box_image_) {
        XDestroyImage(box_image_);
        box_image_ = nullptr;
    }
    half_pixels_ = 0;
}

// SDL makes the surface anew at a new size; the halves grow with it, never in a frame.
SDL_Surface* SharedMemoryPresent::take_surface() {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) {
        return nullptr;
    }
    const std::size_t wanted = static_cast<std::size_t>(surface_->w) * surface_->h / HALF_SHARE_DIVISOR;
    if (wanted > half_pixels_ && !attach(wanted)) {
        return nullptr;
    }
    return surface_;
}

void SharedMemoryPresent::wait_until_done(const Half& half) {
    const auto done = [&] { return static_cast<long>(LastKnownRequestProcessed(display_) - half.last_put) >= 0; };
    if (!half.put || done()) {
        return;
    }
    // The completion that the half's last put asked for has most likely come already, and reading
    // it tells its serial; a round trip only where it has not.
    XEventsQueued(display_, QueuedAfterReading);
    if (!done()) {
        XSync(display_, False);
    }
}

Presenter::Shown SharedMemoryPresent::show_through_sdl(std::span<const SDL_Rect> boxes, bool whole) {
    failed_call_ = "SDL_UpdateWindowSurface";
    if (whole) {
        return SDL_UpdateWindowSurface(window_) == 0 ? Shown::shown : Shown::failed;
    }
    return SDL_UpdateWindowSurfaceRects(window_, boxes.data(), static_cast<int>(boxes.size())) == 0 ? Shown::shown
                                                                                                    : Shown::failed;
}

Presenter::Shown SharedMemoryPresent::show(std::span<const SDL_Rect> boxes, bool whole) {
    if (whole) {
        return show_through_sdl(boxes, true);
    }
    // SDL's present would refuse a surface that a resize made stale; this one must not show it.
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    if (width != surface_->w || height != surface_->h) {
        return Shown::stale;
    }
    if (boxes.empty()) {
        return Shown::shown;
    }
    std::size_t pixels = 0;
    for (const SDL_Rect& box : boxes) {
        pixels += static_cast<std::size_t>(box.w) * box.h;
    }
    if (pixels > half_pixels_) {
        return show_through_sdl(boxes, false);
    }
    Half& half = halves_[next_half_];
    next_half_ = (next_half_ + 1) % HALVES;
    wait_until_done(half);
    auto* const start = reinterpret_cast<Uint32*>(segment_.shmaddr) + half.first_pixel;
    Uint32* to = start;
    const auto* const from = static_cast<const Uint8*>(surface_->pixels);
    for (std::size_t at = 0; at < boxes.size(); ++at) {
        const SDL_Rect& box = boxes[at];
        const std::size_t row_bytes = static_cast<std::size_t>(box.w) * 4;
        box_image_->data = reinterpret_cast<char*>(to);
        box_image_->width = box.w;
        box_image_->height = box.h;
        box_image_->bytes_per_line = box.w * 4;
        const Uint8* row =
            from + static_cast<std::size_t>(box.y) * surface_->pitch + static_cast<std::size_t>(box.x) * 4;
        for (int y = 0; y < box.h; ++y, row += surface_->pitch, to += box.w) {
            std::memcpy(to, row, row_bytes);
        }
        // The last put asks the server to tell when it is done, so that the half is known free
        // without a round trip.
        XShmPutImage(display_, x_window_, context_, box_image_, 0, 0, box.x, box.y, static_cast<unsigned>(box.w),
                     static_cast<unsigned>(box.h), at + 1 == boxes.size() ? True : False);
    }
    half.last_put = XNextRequest(display_) - 1;
    half.put = true;
    XFlush(display_);
    return Shown::shown;
}

}  // namespace

std::unique_ptr<Presenter> shared_memory_present(SDL_Window* window, Display* display, Window x_window) {
    auto present = std::make_unique<SharedMemoryPresent>();
    if (!present->start(window, display, x_window)) {
        return nullptr;
    }
    return present;
}

}  // namespace platform::x11
