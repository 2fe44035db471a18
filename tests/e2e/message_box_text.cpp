// What a message box says, for the Windows tests under Wine: the title of the first shown dialog on
// a line, then its text, in UTF-8, written to the file its first argument names; status 1 while
// there is none. With `retry` it is the first dialog with Retry and Cancel buttons (an installer's
// box beside its pages, which are dialogs too), and a line of the screen's centres of the two
// buttons comes between the title and the text.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

HWND found = nullptr;
bool retry_wanted = false;

// A message box is a dialog of the system's class.
BOOL CALLBACK look(HWND window, LPARAM) {
    wchar_t kind[16] = {};
    if (IsWindowVisible(window) && GetClassNameW(window, kind, 16) > 0 && lstrcmpW(kind, L"#32770") == 0 &&
        (!retry_wanted || (GetDlgItem(window, IDRETRY) && GetDlgItem(window, IDCANCEL)))) {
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
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[2], "retry") == 0)) {
        std::fprintf(stderr, "usage: message_box_text FILE [retry]\n");
        return 2;
    }
    retry_wanted = argc == 3;
    EnumWindows(look, 0);
    if (!found) {
        return 1;
    }
    wchar_t title[256] = {};
    GetWindowTextW(found, title, 256);
    std::wstring text;
    EnumChildWindows(found, read, reinterpret_cast<LPARAM>(&text));
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        return 1;
    }
    std::fprintf(file, "%s\n", utf8(title).c_str());
    if (retry_wanted) {
        const POINT retry = centre(IDRETRY);
        const POINT cancel = centre(IDCANCEL);
        std::fprintf(file, "%ld %ld %ld %ld\n", retry.x, retry.y, cancel.x, cancel.y);
    }
    std::fputs(utf8(text).c_str(), file);
    std::fclose(file);
    return 0;
}
