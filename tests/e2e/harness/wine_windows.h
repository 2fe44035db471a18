// Windows' own windows under Wine as Windows itself tells them, through the test's small Windows
// programs (message_box_text.exe, window_texts.exe, window_rect.exe, preview_window.exe, which
// make windows builds).
#pragma once

#include "program.h"
#include "wine.h"
#include "x_server.h"

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// What a message box on the prefix's desktop says, read from its window, once it shows: its title
// and its text.
struct MessageBoxWords {
    std::string title;
    std::string text;
};
std::optional<MessageBoxWords> message_box(const Wine& wine);

// What every shown dialog on the prefix's desktop says (window_texts.exe): a line with each one's
// caption, then a line a control, "\tCLASS\tTEXT", line breaks in a text as spaces.
std::string window_texts(const Wine& wine);

// A Retry/Cancel box on the prefix's desktop, such as the installer's, as Windows tells it
// (message_box_text.exe retry): its caption, its text, and the screen's centres of its two buttons,
// which are the X server's root coordinates where Wine runs without its own desktop.
struct RetryBox {
    std::string caption;
    std::string text;
    int retry_x, retry_y;
    int cancel_x, cancel_y;
};
std::optional<RetryBox> retry_box(const Wine& wine);

// What Windows says of the program's window (window_rect.exe), and of the screen it is on: the
// virtual screen, the union of the monitors, and their number.
struct WindowsPlace {
    Rect window;
    Rect client;
    Rect work_area;
    bool own_icon;
    Rect virtual_screen;
    int monitors;
};

// Where the program's window is on the X server's own desktop, once it is shown.
std::optional<WindowsPlace> windows_place(const Wine& wine);

// Wine's own desktop (explorer /desktop=NAME,WxH), where Wine draws every window's frame as Windows
// does, its title bar of the window's style at the DPI; a program started inside it, and what
// Windows says of its window there (window_rect.exe, run on the same desktop).
class WineDesktop {
public:
    WineDesktop(XServer& server, Wine& wine, int width, int height);

    Program start(const std::filesystem::path& executable) const;

    using Place = WindowsPlace;
    // Where the program's window is, with its frame, once it is shown. Asked once the desktop is
    // there: an explorer that makes the desktop stays for it.
    std::optional<Place> place() const;

    // The desktop's X window, which shows every Windows window inside it.
    XWindow window() const;

private:
    XServer& server_;
    Wine& wine_;
    std::string name_;
};

// A window of the test's own for a screensaver's /p, made by preview_window.exe under Wine (a
// top-level window, or with "dialog" a dialog with a small child): its program, the handle it wrote
// of the window to pass, and its top-level window on the X server, once both are there.
struct PreviewHost {
    PreviewHost(XServer& server, const Wine& wine, const std::string& kind);

    std::filesystem::path handle_file;
    Program program;
    std::string handle;
    XWindow window = 0;
};

}  // namespace e2e
