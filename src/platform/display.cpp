// The one window of the process and what lives as long as it.
#include "platform/display.h"

#include "platform/icon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr int WINDOW_WIDTH = 1920;
constexpr int WINDOW_HEIGHT = 1080;
constexpr Uint32 SDL_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// Released by the shut-down, before SDL_ttf and SDL go, so nothing is left for exit().
std::unique_ptr<SDL_Window, WindowDeleter> window;
std::unique_ptr<TTF_Font, FontDeleter> font;

[[noreturn]] void end_process(int status) {
    font.reset();
    window.reset();
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
    SDL_Quit();
    std::exit(status);
}

bool names_driver(std::string_view list, std::string_view driver) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        if (list.substr(0, comma) == driver) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

// With no display at all SDL falls back to a driver that shows nothing, and the program
// would run unseen for ever. Such a driver is accepted only when asked for by name.
void refuse_invisible_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") {
        return;
    }
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (requested && names_driver(requested, name)) {
        return;
    }
    std::fprintf(stderr,
                 "animacoes: no display to open a window on (SDL chose its \"%s\" video "
                 "driver); set DISPLAY or WAYLAND_DISPLAY\n",
                 driver);
    end_process(EXIT_FAILURE);
}

// The window is shown only once it has its caption and icon, so that a window manager never
// sees it without them.
void open_window(const char* caption) {
    // The X11 shared-memory framebuffer presents a full frame far faster than SDL's default
    // of a software OpenGL texture; a user's own setting of the hint still wins.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    window.reset(SDL_CreateWindow(caption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WINDOW_WIDTH,
                                  WINDOW_HEIGHT, SDL_WINDOW_HIDDEN));
    if (!window) {
        fail("SDL_CreateWindow");
    }
    // A window without its icon is still of use: that failure is only reported.
    if (SDL_Surface* icon = draw_icon()) {
        SDL_SetWindowIcon(window.get(), icon);
        SDL_FreeSurface(icon);
    } else {
        report_failure("SDL_CreateRGBSurfaceWithFormat");
    }
    SDL_ShowWindow(window.get());
}

bool has_ink(const SDL_Surface* image) {
    // Blended text is ARGB8888: any alpha at all is ink.
    for (int y = 0; y < image->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        if (std::any_of(row, row + image->w, [](Uint32 pixel) { return (pixel >> 24) != 0; })) {
            return true;
        }
    }
    return false;
}

// A font cut short may still open, and then renders its lost glyphs as nothing: every
// sample must render, and with ink.
std::string font_problem(const std::filesystem::path& path, int points, std::span<const char* const> samples,
                         TTF_Font*& opened) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return "not found";
    }
    TTF_Font* candidate = TTF_OpenFont(path.c_str(), points);
    if (!candidate) {
        return SDL_GetError();
    }
    for (const char* sample : samples) {
        SDL_Surface* image = TTF_RenderUTF8_Blended(candidate, sample, SDL_Color{255, 255, 255, 255});
        const bool usable = image && has_ink(image);
        SDL_FreeSurface(image);
        if (!usable) {
            TTF_CloseFont(candidate);
            return "cannot render \"" + std::string(sample) + "\"";
        }
    }
    opened = candidate;
    return {};
}

}  // namespace

SDL_Surface* start_display(const char* caption) {
    if (SDL_Init(SDL_SUBSYSTEMS) != 0) {
        fail("SDL_Init");
    }
    if (TTF_Init() != 0) {
        fail("TTF_Init");
    }
    if (window) {
        SDL_SetWindowTitle(window.get(), caption);
    } else {
        refuse_invisible_driver();
        open_window(caption);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (!surface) {
        fail("SDL_GetWindowSurface");
    }
    return surface;
}

void present(SDL_Surface*& screen) {
    if (SDL_UpdateWindowSurface(window.get()) == 0) {
        return;
    }
    // A resize invalidates the surface, and SDL frees it here for one of the new size: the old
    // `screen` must not be kept in any case. A failure with the size unchanged is another one.
    const int width = screen->w, height = screen->h;
    const std::string error = SDL_GetError();
    screen = SDL_GetWindowSurface(window.get());
    if (!screen) {
        fail("SDL_GetWindowSurface");
    }
    if (screen->w == width && screen->h == height) {
        SDL_SetError("%s", error.c_str());
        report_failure("SDL_UpdateWindowSurface");
    }
}

std::span<const SDL_Event> take_events() {
    // Kept between passes so that a steady stream of events allocates nothing.
    static std::vector<SDL_Event> events(64);
    SDL_PumpEvents();
    std::size_t count = 0;
    for (;;) {
        if (count == events.size()) {
            events.resize(events.size() * 2);
        }
        const int taken = SDL_PeepEvents(events.data() + count, static_cast<int>(events.size() - count), SDL_GETEVENT,
                                         SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (taken < 0) {
            report_failure("SDL_PeepEvents");
        }
        if (taken <= 0) {
            break;
        }
        count += static_cast<std::size_t>(taken);
    }
    return {events.data(), count};
}

bool is_stop_request(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

bool holds_stop_request(std::span<const SDL_Event> events) { return std::ranges::any_of(events, is_stop_request); }

void clear(SDL_Surface* surface, Color color) {
    const Uint32 pixel = SDL_MapRGB(surface->format, color.r, color.g, color.b);
    const SDL_Rect& area = surface->clip_rect;
    if (surface->format->BytesPerPixel != 4) {
        if (SDL_FillRect(surface, nullptr, pixel) != 0) {
            report_failure("SDL_FillRect");
        }
        return;
    }
    // Ordinary stores keep the frame in cache for the drawing that follows; SDL_FillRect's
    // streaming stores send it to memory, and every disc's rows must then come back.
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::fill_n(row + area.x, area.w, pixel);
    }
}

std::vector<std::filesystem::path> default_font_candidates() {
    std::filesystem::path base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
    return {base / "data" / "freesansbold.ttf", base / ANIMACOES_INSTALLED_DATA_DIR / "freesansbold.ttf"};
}

TTF_Font* load_font(std::span<const std::filesystem::path> candidates, int points,
                    std::span<const char* const> samples) {
    std::string tried;
    for (const auto& path : candidates) {
        TTF_Font* opened = nullptr;
        const std::string problem = font_problem(path, points, samples, opened);
        if (opened) {
            font.reset(opened);
            return opened;
        }
        tried += (tried.empty() ? "" : "; ") + path.string() + " (" + problem + ")";
    }
    std::fprintf(stderr, "animacoes: cannot open the font: %s\n", tried.c_str());
    end_process(EXIT_FAILURE);
}

void shut_down_and_exit() { end_process(EXIT_SUCCESS); }

void report_failure(const char* function) {
    static std::vector<std::string> reported;
    if (std::ranges::find(reported, function) == reported.end()) {
        std::fprintf(stderr, "animacoes: %s failed: %s\n", function, SDL_GetError());
        reported.emplace_back(function);
    }
}

void fail(const char* function) {
    std::fprintf(stderr, "animacoes: %s failed: %s\n", function, SDL_GetError());
    end_process(EXIT_FAILURE);
}

}  // namespace platform
