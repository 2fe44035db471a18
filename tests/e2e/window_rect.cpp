// What Windows says of the program's window, for the Windows tests under Wine, where a virtual
// desktop draws the frame as Windows does: the first shown window of SDL's class, in physical
// pixels. Writes "window L T R B client L T R B work L T R B icon OWN virtual L T R B monitors N"
// to the file its argument names (OWN 1 where the window was given an icon of its own in place of
// its class's; the virtual screen, all monitors' union, and their number), or ends with status 1
// while there is none. Started on a desktop of Wine's, its output would be lost.
#include <windows.h>

#include <cstdio>

namespace {

HWND found = nullptr;

BOOL CALLBACK look(HWND window, LPARAM) {
    wchar_t kind[16] = {};
    if (IsWindowVisible(window) && GetClassNameW(window, kind, 16) > 0 && lstrcmpW(kind, L"SDL_app") == 0) {
        found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_rect FILE\n");
        return 2;
    }
    // Without it, Windows would give a program unaware of the DPI its coordinates at 96 dpi.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    EnumWindows(look, 0);
    if (!found) {
        return 1;
    }
    RECT window{};
    RECT client{};
    RECT work{};
    GetWindowRect(found, &window);
    GetClientRect(found, &client);
    MapWindowPoints(found, nullptr, reinterpret_cast<POINT*>(&client), 2);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    std::FILE* file = std::fopen(argv[1], "w");
    if (!file) {
        return 1;
    }
    const bool own_icon = SendMessageW(found, WM_GETICON, ICON_BIG, 0) != 0;
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    std::fprintf(file,
                 "window %ld %ld %ld %ld client %ld %ld %ld %ld work %ld %ld %ld %ld icon %d virtual %d %d %d %d "
                 "monitors %d\n",
                 window.left, window.top, window.right, window.bottom, client.left, client.top, client.right,
                 client.bottom, work.left, work.top, work.right, work.bottom, own_icon ? 1 : 0, left, top,
                 left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN),
                 GetSystemMetrics(SM_CMONITORS));
    std::fclose(file);
    return 0;
}
