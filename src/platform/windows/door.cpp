// Windows' door: the frame Windows draws, the monitor's DPI, and another program's window, a
// screensaver's preview in the control panel (/p HWND). SDL draws in that window through its device
// context; it belongs to another process, so SDL cannot take its messages: its size is the one it
// has, and its end is seen by asking for it.
#include "platform/windows/door.h"

#include "platform/process.h"
#include "platform/windows/screensaver_start.h"

#include <SDL_syswm.h>
#include <windows.h>

#include <cstdint>
#include <string>

namespace platform::windows {
namespace {

// The DPI of Windows' 100 %.
constexpr double DEFAULT_DPI = 96;

HWND handle_of(unsigned long id) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));  // NOLINT(performance-no-int-to-ptr)
}

// What Windows knows of one window: SDL's window and its handle.
class WindowsWindow final : public DoorWindow {
public:
    WindowsWindow(SDL_Window* window, HWND handle) : window_(window), handle_(handle) {}

    // Windows gives each monitor's scale as its DPI to a program that declares itself aware of
    // it, as the program's manifest does.
    double desktop_scale() override {
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0) {
            report_failure("SDL_GetDisplayDPI");
            return 1;
        }
        return dpi / DEFAULT_DPI;
    }

    // SDL 2.26 and later measure the window's rectangle against its client area; the window was
    // made by AdjustWindowRectExForDpi for its style at its monitor's DPI (the program is
    // per-monitor v2 aware). The rectangle holds Windows 10's invisible resizing borders too: the
    // visible frame fits with a few pixels to spare.
    std::optional<DecorationExtents> own_frame() override {
        DecorationExtents frame;
        if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
            report_failure("SDL_GetWindowBordersSize");
            return DecorationExtents{};
        }
        return frame;
    }

    bool host_window_gone(std::span<const SDL_Event>) override { return handle_ && !IsWindow(handle_); }

private:
    SDL_Window* window_;
    // Null where SDL tells none.
    HWND handle_;
};

class WindowsDoor final : public Door {
public:
    std::unique_ptr<DoorWindow> take_window(SDL_Window* window) override {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        const bool told = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS;
        return std::make_unique<WindowsWindow>(window, told ? info.info.win.window : nullptr);
    }

    bool draws_in_host_windows() const override { return true; }

    std::optional<SystemStart> own_start(int argc, const char* const* argv) const override {
        return screensaver_start(argc, argv);
    }

    const Message* own_usage() const override { return &screensaver_usage(); }

    std::optional<Message> host_window_problem(unsigned long id) override {
        if (!IsWindow(handle_of(id))) {
            const std::string named = std::to_string(id);
            return Message{"no window " + named + " to draw in", "Não há janela " + named + " onde desenhar"};
        }
        return std::nullopt;
    }
};

}  // namespace

Door& door() {
    static WindowsDoor windows;
    return windows;
}

}  // namespace platform::windows
