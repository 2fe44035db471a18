// The window's place and size on the desktop: fitted to the work area at the desktop's scale, with
// the frame the system draws, or fitted again to a window manager's decoration once shown; or over
// every display.
#include "platform/window_place.h"

#include "platform/desktop_scale.h"
#include "platform/icon.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/window_fit.h"

#include <cmath>
#include <optional>
#include <utility>

namespace platform {
namespace {

// A window manager decorates a new window within a few milliseconds of its showing
// (docs/desktops.md); one that has not within this time is taken to draw no decoration.
constexpr Uint64 DECORATION_WAIT_MS = 500;

SDL_Rect usable_bounds() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0) {
        fail("SDL_GetDisplayBounds");
    }
    return usable;
}

// The desktop's whole screen: the union of every display's bounds, in SDL's coordinates (on
// Windows a per-monitor aware program's are pixels; the first display is the primary).
SDL_Rect displays_union() {
    const int count = SDL_GetNumVideoDisplays();
    if (count < 1) {
        fail("SDL_GetNumVideoDisplays");
    }
    SDL_Rect all{};
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0) {
            fail("SDL_GetDisplayBounds");
        }
        SDL_UnionRect(&all, &bounds, &all);
    }
    return all;
}

void place_window(SDL_Window* window, SDL_Point wanted, const SDL_Rect& usable, const DecorationExtents& decoration) {
    const SDL_Rect place = fit_window(usable, decoration, wanted.x, wanted.y);
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
}

// A window manager decorates the window only once it is shown, and SDL learns the decoration from it
// only then: the window is fitted again once the decoration is known.
void fit_to_decoration(SDL_Window* window, SDL_Point wanted, const SDL_Rect& usable, DoorWindow& taken) {
    const Uint64 deadline = SDL_GetTicks64() + DECORATION_WAIT_MS;
    std::optional<DecorationExtents> decoration;
    while (!(decoration = taken.decoration()) && SDL_GetTicks64() < deadline) {
        SDL_PumpEvents();
        SDL_Delay(1);
    }
    // SDL reads the same extents from its own events, and places the client area by them.
    SDL_PumpEvents();
    // A window nearly as large as the work area is maximized at once by some window managers
    // (xfwm4, mutter), which then refuse another size: SDL would take the size asked for as the
    // window's, and draw the scene off its centre in part of it.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0) {
        return;
    }
    place_window(window, wanted, usable, decoration.value_or(DecorationExtents{}));
}

}  // namespace

// Made hidden: it is shown only once it has its caption and icon, so that a window manager never
// sees it without them, and once it is known to have a surface.
NewWindow create_window(const char* caption, int scene_width, int scene_height, Uint32 extra_flags, Door& door) {
    const SDL_Rect usable = usable_bounds();
    const SDL_Rect place = fit_window(usable, DecorationExtents{}, scene_width, scene_height);
    SDL_Window* window = SDL_CreateWindow(caption, place.x, place.y, place.w, place.h,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | extra_flags);
    if (!window) {
        fail("SDL_CreateWindow");
    }
    std::unique_ptr<DoorWindow> taken = door.take_window(window);
    // The desktop's scale is read from the window's display, known only now, and so is a frame
    // that the system draws itself; the window is still hidden when it takes its place.
    const double scale = applied_scale(taken->desktop_scale());
    const SDL_Point wanted{static_cast<int>(std::lround(scene_width * scale)),
                           static_cast<int>(std::lround(scene_height * scale))};
    const std::optional<DecorationExtents> frame = taken->own_frame();
    if (scale != 1 || frame) {
        place_window(window, wanted, usable, frame.value_or(DecorationExtents{}));
    }
    // Below an eighth of the scene the text would no longer be legible.
    SDL_SetWindowMinimumSize(window, scene_width / 8, scene_height / 8);
    // A window without its icon is still of use.
    if (SDL_Surface* icon = system::executable_gives_icon() ? nullptr : draw_icon()) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    return {window, wanted, std::move(taken)};
}

// Made in its place and never moved: on Windows, a window moved onto a display of another DPI is
// told to take a size for it (WM_DPICHANGED), and one made there is not.
NewWindow create_window_over_the_displays(const char* caption, Uint32 extra_flags, Door& door) {
    const SDL_Rect all = displays_union();
    SDL_Window* window =
        SDL_CreateWindow(caption, all.x, all.y, all.w, all.h,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | extra_flags);
    if (!window) {
        fail("SDL_CreateWindow");
    }
    std::unique_ptr<DoorWindow> taken = door.take_window(window);
    return {window, {all.w, all.h}, std::move(taken)};
}

void show_window(SDL_Window* window, SDL_Point wanted, DoorWindow& taken) {
    SDL_ShowWindow(window);
    if (taken.window_manager_running()) {
        fit_to_decoration(window, wanted, usable_bounds(), taken);
    }
}

}  // namespace platform
