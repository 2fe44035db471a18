// The program under test in a private X server: started, found, watched and ended.
#pragma once

#include "pictures.h"
#include "processes.h"
#include "x_server.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Magenta, which no screen of the program draws: the colour of the window that cover() shows.
inline constexpr Rgb COVER_COLOUR{255, 0, 255};

using XWindow = unsigned long;

// The program under test, killed when the object goes if it has not ended.
class Program {
public:
    explicit Program(std::filesystem::path executable = ANIMACOES_EXECUTABLE);
    // The program on a server of the test's own, with variables of its own in its environment
    // ("NAME=value"), in place of any of the same name, and its arguments.
    explicit Program(XServer& server, std::filesystem::path executable = ANIMACOES_EXECUTABLE,
                     const std::vector<std::string>& environment = {}, const std::vector<std::string>& arguments = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for the program's window to be shown; false if it never is.
    bool wait_for_window();

    std::string caption() const;
    bool wait_for_caption(const std::string& expected);

    // From the menu, once its five lines show, into the screen that `key` leads to; false if either
    // never shows.
    bool choose(const char* key, std::initializer_list<const char*> modifiers, const std::string& caption);

    // A press and release of `key`, with the modifier keys held around it, to the window.
    void press(const char* key, std::initializer_list<const char*> modifiers = {});

    // What a window manager sends when the user closes the window.
    void request_close();

    // A signal to the program, as from kill(1) or Ctrl+C in its terminal.
    void signal(int number);

    // cover_for_a_moment over `area` of ours, in our window's coordinates.
    void cover(const Rect& area);

    // Minimizes the window as a taskbar does (an ICCCM iconify, to the window manager), and
    // gives it back as a click on its entry does (a map request); each true once the window is
    // hidden or shown again.
    bool minimize();
    bool restore();

    // Moves the window's frame to (x, y) of the root window, as a pager does.
    void move(int x, int y);

    // Resizes the window from outside: as a tiling window manager does on a bare server, as a
    // user's drag of its border does under a window manager.
    void resize(int width, int height);

    Image capture() const;

    // The client area in root coordinates, and the frame around it (_NET_FRAME_EXTENTS, all
    // zero without a window manager).
    Rect client_area() const;
    Rect frame() const;

    // Whether the pointer is over the window, above any other window where it is (a compositor's
    // overlay lets the pointer through).
    bool under_the_pointer() const;

    // The window's icon, from _NET_WM_ICON; empty when it has none.
    Image icon() const;

    // The exit status once the program has ended; nullopt if it is still running at the limit,
    // or -signal if a signal ended it.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit = 5000ms);

    bool running();

    // Resident memory in KiB, from /proc.
    long resident_kib() const;

    pid_t pid() const { return pid_; }

    std::string error_output() const;

private:
    XServer* server_;
    pid_t pid_ = -1;
    XWindow window_ = 0;
    std::optional<int> status_;
    std::filesystem::path error_file_;
};

// A press and release of `key`, with the modifier keys held around it, to a window of the server's:
// what Program::press sends to the program's own.
void press_in(XServer& server, XWindow window, const char* key, std::initializer_list<const char*> modifiers = {});

// The close button's request (WM_DELETE_WINDOW) to a window of the server's, and the pointer moved
// to a place on its screen, as a user's hand moves it.
void request_close_of(XServer& server, XWindow window);
void move_pointer(XServer& server, int x, int y);
// A click of the first button there, as from a mouse.
void click_at(XServer& server, int x, int y);

// Shows a window of COVER_COLOUR over `area` of the root window until the screen shows it, then takes
// it away again, as another program's window passing over does.
void cover_for_a_moment(XServer& server, const Rect& area);

// A shown window of the server's whose caption (_NET_WM_NAME) is `caption`, such as a message box
// of another process than the one started; 0 when there is none.
XWindow find_window_captioned(XServer& server, const std::string& caption);

}  // namespace e2e
