// A window as the control panel's screensaver preview is, for the Windows tests under Wine: it
// writes its handle, in decimal, to the file its argument names, and ends when it is closed. With
// "dialog" after the file, it is as the Screen Saver Settings dialog shows its preview: a small
// child window inside a dialog of its own, whose handle is the one written.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

LRESULT CALLBACK answer(HWND window, UINT message, WPARAM word, LPARAM pointer) {
    if (message == WM_DESTROY && !GetParent(window)) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, word, pointer);
}

// The dialog's face, a colour that the program never draws: what it shows outside the child is
// the dialog's own.
constexpr COLORREF DIALOG_FACE = RGB(0, 0, 255);

// The dialog's size and its child's place in its client area: the size of Windows' own preview.
constexpr RECT DIALOG{0, 0, 400, 300};
constexpr RECT CHILD{24, 20, 24 + 152, 20 + 112};

}  // namespace

int main(int argc, char** argv) {
    const bool dialog = argc == 3 && std::strcmp(argv[2], "dialog") == 0;
    if (argc != 2 && !dialog) {
        std::fprintf(stderr, "usage: preview_window FILE [dialog]\n");
        return 2;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW kind{};
    kind.lpfnWndProc = answer;
    kind.hInstance = instance;
    kind.lpszClassName = L"animacoes preview";
    // No background brush: what the screensaver draws is never erased.
    WNDCLASSW face = kind;
    face.lpszClassName = L"animacoes preview dialog";
    face.hbrBackground = CreateSolidBrush(DIALOG_FACE);
    if (!RegisterClassW(&kind) || !RegisterClassW(&face)) {
        return 1;
    }
    HWND window = nullptr;
    if (dialog) {
        // A frameless top-level window: its client area is all of it, and all of its X window. As a
        // dialog's face, it never paints over its child.
        const HWND top =
            CreateWindowW(L"animacoes preview dialog", L"animacoes preview", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                          0, DIALOG.right, DIALOG.bottom, nullptr, nullptr, instance, nullptr);
        window =
            top ? CreateWindowW(L"animacoes preview", L"", WS_CHILD | WS_VISIBLE, CHILD.left, CHILD.top,
                                CHILD.right - CHILD.left, CHILD.bottom - CHILD.top, top, nullptr, instance, nullptr)
                : nullptr;
    } else {
        // A client area of half the scene, where the bodies are still discs of a pixel or more.
        RECT frame{0, 0, 960, 540};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        window = CreateWindowW(L"animacoes preview", L"animacoes preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    }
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
