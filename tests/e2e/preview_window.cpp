// A window as the control panel's screensaver preview is, for the Windows tests under Wine: it
// writes its handle, in decimal, to the file its argument names, and ends when it is closed.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

LRESULT CALLBACK answer(HWND window, UINT message, WPARAM word, LPARAM pointer) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, word, pointer);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: preview_window FILE\n");
        return 2;
    }
    WNDCLASSW kind{};
    kind.lpfnWndProc = answer;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"animacoes preview";
    // No background brush: what the screensaver draws is never erased.
    if (!RegisterClassW(&kind)) {
        return 1;
    }
    // A client area of half the scene, where the bodies are still discs of a pixel or more.
    RECT frame{0, 0, 960, 540};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND window =
        CreateWindowW(L"animacoes preview", L"animacoes preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, kind.hInstance, nullptr);
    if (!window) {
        return 1;
    }
    std::FILE* file = std::fopen(argv[1], "w");
    if (!file) {
        return 1;
    }
    std::fprintf(file, "%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    std::fclose(file);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
