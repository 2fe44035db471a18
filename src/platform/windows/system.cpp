// Windows' ways: the console the program was started from, message boxes, and a high-resolution
// waitable timer for the sleeps (else the system's timer resolution raised while the program runs).
#include "platform/system.h"

#include "platform/process.h"

#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace platform::system {
namespace {

#ifdef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD HIGH_RESOLUTION_TIMER = CREATE_WAITABLE_TIMER_HIGH_RESOLUTION;
#else
// Windows 10 1803's flag, which MinGW-w64 10's headers (Debian 12's) do not define.
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x2;
#endif

// Windows' side of the process: its output and the timer of its sleeps.
struct SystemState {
    // Whether stdout and stderr reach somebody: a console, a file or a pipe.
    bool stdout_shown = false;
    bool stderr_shown = false;
    // The timer of the sharpened sleeps, where Windows has one (a high-resolution waitable timer).
    HANDLE sleep_timer = nullptr;
};

SystemState& system_state() {
    static SystemState made;
    return made;
}

bool usable(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::wstring utf16(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

// UTF-8 text to a stream: a console is written in UTF-16, which it shows whatever its code page
// (850, 1252, ...); a file or a pipe gets the bytes as they are.
void put_text(std::FILE* stream, const std::string& text) {
    std::fflush(stream);
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));  // NOLINT(performance-no-int-to-ptr)
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const std::wstring wide = utf16(text.c_str());
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

// The program's message box: titled with its name as the Start menu shows it, and in the menu's
// language.
void box(const std::string& text, UINT icon) {
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\n') {
        shown.pop_back();
    }
    MessageBoxW(nullptr, utf16(shown.c_str()).c_str(), L"Animações", MB_OK | icon);
}

}  // namespace

// A program of Windows' GUI subsystem gets no console: started from one, it has no output unless
// it attaches to its parent's. Output already sent to a file or a pipe stays there.
void start_process() {
    const bool out = usable(STD_OUTPUT_HANDLE);
    const bool err = usable(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!err) {
            std::freopen("CONOUT$", "w", stderr);
        }
        system_state().stdout_shown = true;
        system_state().stderr_shown = true;
        return;
    }
    system_state().stdout_shown = out;
    system_state().stderr_shown = err;
}

// A console's lines are English, the same as Linux's and the documentation's, for whoever types the
// options or reads them from a script; a box is where a user of the desktop meets the program's
// words, in the menu's Portuguese.
void tell(const Message& line) {
    if (system_state().stderr_shown) {
        put_text(stderr, line.english + "\n");
        return;
    }
    box(line.portuguese, MB_ICONERROR);
}

void inform(const Message& line) { box(line.portuguese, MB_ICONINFORMATION); }

void answer(const Message& text) {
    if (system_state().stdout_shown) {
        put_text(stdout, text.english);
        return;
    }
    box(text.portuguese, MB_ICONINFORMATION);
}

void refuse(const Message& line, const Message& usage) {
    if (system_state().stderr_shown) {
        put_text(stderr, line.english + " (try --help)\n");
        return;
    }
    box(line.portuguese + "\n\n" + usage.portuguese, MB_ICONERROR);
}

void sharpen_sleeps() {
    system_state().sleep_timer = CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_ALL_ACCESS);
    if (system_state().sleep_timer) {
        close_at_shut_down([] {
            CloseHandle(system_state().sleep_timer);
            system_state().sleep_timer = nullptr;
        });
        return;
    }
    // Before Windows 10 1803, sleeps end on the system's timer ticks, 15.6 ms apart unless a
    // program asks for less.
    if (timeBeginPeriod(1) == TIMERR_NOERROR) {
        close_at_shut_down([] { timeEndPeriod(1); });
    }
}

void sleep(std::uint64_t nanoseconds) {
    if (system_state().sleep_timer) {
        LARGE_INTEGER due;
        // In units of 100 ns, relative (negative).
        due.QuadPart = -static_cast<LONGLONG>(nanoseconds / 100);
        if (SetWaitableTimer(system_state().sleep_timer, &due, 0, nullptr, nullptr, FALSE) &&
            WaitForSingleObject(system_state().sleep_timer, INFINITE) == WAIT_OBJECT_0) {
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

// Sleeps end on the timer's ticks, 1 ms apart at the finest (timeBeginPeriod(1), and Wine's waits):
// one tick before the end wakes in time (docs/performance.md, the frame wait under Wine).
std::uint64_t closest_wake() { return 1'000'000; }

bool sleep_on_one_timer(std::uint64_t) { return false; }

// SDL registers its window class with the executable's first icon, at the sizes the .ico holds
// (16 to 256 pixels); an icon set on the window would stand in for it in the title bar and the
// taskbar at one size.
bool executable_gives_icon() { return true; }

}  // namespace platform::system
