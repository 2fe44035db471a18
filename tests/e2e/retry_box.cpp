// What a Retry/Cancel message box says, for the Windows tests under Wine: the first shown dialog
// with a Retry button, written to the file its argument names in UTF-8 as its caption, a line of
// the screen's centres of its Retry and Cancel buttons, and its text; status 1 while there is none.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HWND found = nullptr;

BOOL CALLBACK look(HWND window, LPARAM) {
    wchar_t kind[16] = {};
    if (IsWindowVisible(window) && GetClassNameW(window, kind, 16) > 0 && lstrcmpW(kind, L"#32770") == 0 &&
        GetDlgItem(window, IDRETRY) && GetDlgItem(window, IDCANCEL)) {
        found = window;
        return FALSE;
    }
    return TRUE;
}

// The message is the box's one static control that holds text; the other holds its icon.
BOOL CALLBACK read(HWND control, LPARAM into) {
    wchar_t kind[16] = {};
    wchar_t text[4096] = {};
    if (GetClassNameW(control, kind, 16) > 0 && lstrcmpiW(kind, L"Static") == 0 &&
        GetWindowTextW(control, text, 4096) > 0) {
        *reinterpret_cast<std::wstring*>(into) += text;
    }
    return TRUE;
}

std::string utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(length > 0 ? length : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
    return bytes.c_str();
}

POINT centre(int button) {
    RECT rect{};
    GetWindowRect(GetDlgItem(found, button), &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: retry_box FILE\n");
        return 2;
    }
    EnumWindows(look, 0);
    if (!found) {
        return 1;
    }
    wchar_t caption[256] = {};
    GetWindowTextW(found, caption, 256);
    std::wstring text;
    EnumChildWindows(found, read, reinterpret_cast<LPARAM>(&text));
    const POINT retry = centre(IDRETRY);
    const POINT cancel = centre(IDCANCEL);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        return 1;
    }
    std::fprintf(file, "%s\n%ld %ld %ld %ld\n%s", utf8(caption).c_str(), retry.x, retry.y, cancel.x, cancel.y,
                 utf8(text).c_str());
    std::fclose(file);
    return 0;
}
