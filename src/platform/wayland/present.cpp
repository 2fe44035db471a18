// The present on native Wayland through buffers of shared memory of the window's size in pixels.
#include "platform/wayland/present_cost.h"
#include "platform/wayland/wayland.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform::wayland {
namespace {

// The compositor holds the buffer it shows, and may hold the one before while it copies: a third
// one is always free to draw in.
constexpr std::size_t BUFFERS = 3;

// Past this many boxes a buffer has missed, copying the whole frame costs no more.
constexpr std::size_t MOST_MISSED_BOXES = 4096;

struct Buffer {
    wl_buffer* buffer = nullptr;
    void* pixels = nullptr;
    std::size_t size = 0;
    bool held = false;  // by the compositor, until it releases the buffer
    // The boxes of the frames committed since this buffer was last drawn in, which it lacks.
    std::vector<SDL_Rect> missed;
    bool missed_whole = true;
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto** shm = static_cast<wl_shm**>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !*shm) {
        *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}

void on_global_remove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener REGISTRY_LISTENER{on_global, on_global_remove};

void on_release(void* data, wl_buffer*) { static_cast<Buffer*>(data)->held = false; }

constexpr wl_buffer_listener BUFFER_LISTENER{on_release};

// A frame's requests can meet a connection that broke before the event pass saw it, and
// libwayland then writes a line of its own; the lost display is told in the program's one line.
// Every other message of libwayland's is written as it would be.
void log_wayland(const char* format, va_list arguments) {
    if (std::string_view(format).starts_with("Error sending request")) {
        return;
    }
    std::vfprintf(stderr, format, arguments);
}

class WaylandPresent final : public Presenter {
public:
    WaylandPresent() = default;
    WaylandPresent(const WaylandPresent&) = delete;
    WaylandPresent& operator=(const WaylandPresent&) = delete;
    // Frees what start made, before SDL destroys the window's surface.
    ~WaylandPresent() override;

    // Makes the buffers and a surface of the window's size in pixels to draw in; false where the
    // compositor offers no shared memory or a buffer cannot be made.
    bool start(SDL_Window* window, wl_display* display, wl_surface* surface);

    SDL_Surface* take_surface() override;

    // Copies the boxes of the surface, or all of it, into a buffer the compositor has let go, and
    // commits that buffer with them as its damage; a frame that finds no buffer free is committed
    // with the next.
    Shown show(std::span<const SDL_Rect> boxes, bool whole) override;

    const renderer::PresentCost& cost() const override { return BUFFERS_COST; }

private:
    void free_buffers();
    bool make_buffer(Buffer& buffer, int stride) const;
    // The drawing surface has the buffers' layout, so that a box is copied row for row.
    bool make_buffers();
    void copy_box(const Buffer& buffer, const SDL_Rect& box) const;
    void damage(const SDL_Rect& box) const;
    std::size_t free_buffer();
    void note_missed(std::span<const SDL_Rect> boxes, bool whole, std::size_t drawn);
    void commit(Buffer& buffer, std::span<const SDL_Rect> boxes, bool whole);

    struct {
        SDL_Window* window = nullptr;
        wl_display* display = nullptr;
        wl_surface* surface = nullptr;
        // The buffers' events go to a queue of their own, which SDL's pump fills and never
        // dispatches.
        wl_event_queue* queue = nullptr;
        wl_display* display_on_queue = nullptr;
        wl_registry* registry = nullptr;
        wl_shm* shm = nullptr;
        SDL_Surface* drawing = nullptr;
        int width = 0;
        int height = 0;
        std::array<Buffer, BUFFERS> buffers;
        // The damage of frames that found no free buffer, committed with the next one.
        std::vector<SDL_Rect> uncommitted;
    } shared;
    bool taken_ = false;
};

void WaylandPresent::free_buffers() {
    for (Buffer& buffer : shared.buffers) {
        if (buffer.buffer) {
            wl_buffer_destroy(buffer.buffer);
        }
        if (buffer.pixels) {
            munmap(buffer.pixels, buffer.size);
        }
        buffer = Buffer{};
    }
    SDL_FreeSurface(shared.drawing);
    shared.drawing = nullptr;
    shared.uncommitted.clear();
}

bool WaylandPresent::make_buffer(Buffer& buffer, int stride) const {
    buffer.size = static_cast<std::size_t>(stride) * shared.height;
    const int fd = memfd_create("animacoes-frame", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    if (ftruncate(fd, static_cast<off_t>(buffer.size)) != 0) {
        close(fd);
        return false;
    }
    void* pixels = mmap(nullptr, buffer.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return false;
    }
    buffer.pixels = pixels;
    wl_shm_pool* pool = wl_shm_create_pool(shared.shm, fd, static_cast<std::int32_t>(buffer.size));
    buffer.buffer = wl_shm_pool_create_buffer(pool, 0, shared.width, shared.height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer.buffer, &BUFFER_LISTENER, &buffer);
    return true;
}

bool WaylandPresent::make_buffers() {
    SDL_GetWindowSizeInPixels(shared.window, &shared.width, &shared.height);
    shared.drawing = SDL_CreateRGBSurfaceWithFormat(0, shared.width, shared.height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!shared.drawing) {
        return false;
    }
    for (Buffer& buffer : shared.buffers) {
        if (!make_buffer(buffer, shared.drawing->pitch)) {
            free_buffers();
            return false;
        }
    }
    return true;
}

void WaylandPresent::copy_box(const Buffer& buffer, const SDL_Rect& box) const {
    const int pitch = shared.drawing->pitch;
    const auto* from = static_cast<const Uint8*>(shared.drawing->pixels);
    auto* to = static_cast<Uint8*>(buffer.pixels);
    const std::size_t offset = static_cast<std::size_t>(box.y) * pitch + static_cast<std::size_t>(box.x) * 4;
    for (int row = 0; row < box.h; ++row) {
        const std::size_t at = offset + static_cast<std::size_t>(row) * pitch;
        std::memcpy(to + at, from + at, static_cast<std::size_t>(box.w) * 4);
    }
}

void WaylandPresent::damage(const SDL_Rect& box) const {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(shared.surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        wl_surface_damage_buffer(shared.surface, box.x, box.y, box.w, box.h);
    } else {
        wl_surface_damage(shared.surface, 0, 0, INT32_MAX, INT32_MAX);
    }
}

bool WaylandPresent::start(SDL_Window* window, wl_display* display, wl_surface* surface) {
    wl_log_set_handler_client(log_wayland);
    shared.window = window;
    shared.display = display;
    shared.surface = surface;
    shared.queue = wl_display_create_queue(shared.display);
    shared.display_on_queue = static_cast<wl_display*>(wl_proxy_create_wrapper(shared.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(shared.display_on_queue), shared.queue);
    shared.registry = wl_display_get_registry(shared.display_on_queue);
    wl_registry_add_listener(shared.registry, &REGISTRY_LISTENER, &shared.shm);
    return wl_display_roundtrip_queue(shared.display, shared.queue) >= 0 && shared.shm && make_buffers();
}

// The first surface is the one start made; every later one is made anew at the window's size.
SDL_Surface* WaylandPresent::take_surface() {
    if (taken_) {
        free_buffers();
        make_buffers();
    }
    taken_ = true;
    return shared.drawing;
}

WaylandPresent::~WaylandPresent() {
    free_buffers();
    if (shared.shm) {
        wl_shm_destroy(shared.shm);
    }
    if (shared.registry) {
        wl_registry_destroy(shared.registry);
    }
    if (shared.display_on_queue) {
        wl_proxy_wrapper_destroy(shared.display_on_queue);
    }
    if (shared.queue) {
        wl_event_queue_destroy(shared.queue);
    }
}

// The index of a buffer that the compositor has let go; BUFFERS when it holds all of them.
std::size_t WaylandPresent::free_buffer() {
    // SDL's pump has read the compositor's releases into the queue.
    wl_display_dispatch_queue_pending(shared.display, shared.queue);
    for (std::size_t i = 0; i < BUFFERS; ++i) {
        if (!shared.buffers[i].held) {
            return i;
        }
    }
    return BUFFERS;
}

// Every buffer but the one drawn in now lacks the frame's boxes; the frame's damage waits for
// the next commit.
void WaylandPresent::note_missed(std::span<const SDL_Rect> boxes, bool whole, std::size_t drawn) {
    for (std::size_t i = 0; i < BUFFERS; ++i) {
        Buffer& buffer = shared.buffers[i];
        if (i == drawn || buffer.missed_whole) {
            continue;
        }
        if (whole || buffer.missed.size() + boxes.size() > MOST_MISSED_BOXES) {
            buffer.missed_whole = true;
            buffer.missed.clear();
        } else {
            buffer.missed.insert(buffer.missed.end(), boxes.begin(), boxes.end());
        }
    }
    if (whole || shared.uncommitted.size() + boxes.size() > MOST_MISSED_BOXES) {
        shared.uncommitted.assign(1, SDL_Rect{0, 0, shared.width, shared.height});
    } else {
        shared.uncommitted.insert(shared.uncommitted.end(), boxes.begin(), boxes.end());
    }
}

// The buffer takes what it missed and the frame's boxes, and goes to the compositor with the
// damage of every frame since the last commit.
void WaylandPresent::commit(Buffer& buffer, std::span<const SDL_Rect> boxes, bool whole) {
    if (whole || buffer.missed_whole) {
        std::memcpy(buffer.pixels, shared.drawing->pixels, buffer.size);
    } else {
        for (const SDL_Rect& box : buffer.missed) {
            copy_box(buffer, box);
        }
        for (const SDL_Rect& box : boxes) {
            copy_box(buffer, box);
        }
    }
    buffer.missed.clear();
    buffer.missed_whole = false;
    wl_surface_attach(shared.surface, buffer.buffer, 0, 0);
    for (const SDL_Rect& box : shared.uncommitted) {
        damage(box);
    }
    shared.uncommitted.clear();
    wl_surface_commit(shared.surface);
    buffer.held = true;
    wl_display_flush(shared.display);
}

Presenter::Shown WaylandPresent::show(std::span<const SDL_Rect> boxes, bool whole) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(shared.window, &width, &height);
    if (width != shared.width || height != shared.height) {
        return Shown::stale;
    }
    // A frame that changed nothing commits nothing: the compositor has no work for it.
    if (!whole && boxes.empty() && shared.uncommitted.empty()) {
        return Shown::shown;
    }
    const std::size_t free = free_buffer();
    note_missed(boxes, whole, free);
    if (free < BUFFERS) {
        commit(shared.buffers[free], boxes, whole);
    }
    return Shown::shown;
}

}  // namespace

std::unique_ptr<Presenter> shared_memory_present(SDL_Window* window, wl_display* display, wl_surface* surface) {
    auto present = std::make_unique<WaylandPresent>();
    if (!present->start(window, display, surface)) {
        return nullptr;
    }
    return present;
}

}  // namespace platform::wayland
