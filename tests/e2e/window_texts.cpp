// What the dialogs on the desktop say, for the Windows tests under Wine (an installer's pages and
// its boxes): for each shown dialog, a line with its caption, then a line a control, tab-indented,
// with the control's class and its text, each line break in a text written as a space; in UTF-8,
// to the file its argument names.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Asked of the window itself (WM_GETTEXT): GetWindowText gives only the caption of another
// process's control, and an edit control's text is no caption.
std::wstring text_of(HWND window) {
    wchar_t text[4096] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &ignored);
    std::wstring one_line = text;
    for (wchar_t& c : one_line) {
        if (c == L'\r' || c == L'\n' || c == L'\t') {
            c = L' ';
        }
    }
    return one_line;
}

std::wstring class_of(HWND window) {
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    return kind;
}

BOOL CALLBACK control(HWND window, LPARAM into) {
    if (IsWindowVisible(window)) {
        *reinterpret_cast<std::wstring*>(into) += L"\t" + class_of(window) + L"\t" + text_of(window) + L"\n";
    }
    return TRUE;
}

BOOL CALLBACK dialog(HWND window, LPARAM into) {
    if (IsWindowVisible(window) && class_of(window) == L"#32770") {
        *reinterpret_cast<std::wstring*>(into) += text_of(window) + L"\n";
        EnumChildWindows(window, control, into);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts FILE\n");
        return 2;
    }
    std::wstring texts;
    EnumWindows(dialog, reinterpret_cast<LPARAM>(&texts));
    const int length = WideCharToMultiByte(CP_UTF8, 0, texts.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(length > 0 ? length : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, texts.c_str(), -1, utf8.data(), length, nullptr, nullptr);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        return 1;
    }
    std::fputs(utf8.c_str(), file);
    std::fclose(file);
    return 0;
}
