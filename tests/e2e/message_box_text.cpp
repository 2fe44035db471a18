// What a message box says, for the Windows tests under Wine: the title of the first shown dialog on
// a line, then its text, in UTF-8, written to the file its argument names; status 1 while there is
// none.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HWND found = nullptr;

// A message box is a dialog of the system's class; the prefix shows no other.
BOOL CALLBACK look(HWND window, LPARAM) {
    wchar_t kind[16] = {};
    if (IsWindowVisible(window) && GetClassNameW(window, kind, 16) > 0 && lstrcmpW(kind, L"#32770") == 0) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: message_box_text FILE\n");
        return 2;
    }
    EnumWindows(look, 0);
    if (!found) {
        return 1;
    }
    wchar_t title[256] = {};
    GetWindowTextW(found, title, 256);
    std::wstring text = std::wstring(title) + L"\n";
    EnumChildWindows(found, read, reinterpret_cast<LPARAM>(&text));
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(length > 0 ? length : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), length, nullptr, nullptr);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        return 1;
    }
    std::fputs(utf8.c_str(), file);
    std::fclose(file);
    return 0;
}
