// Windows' way of starting a screensaver: NAME.scr with /s, /p HWND or /c, read as the program's
// own request.
#pragma once

#include "platform/message.h"
#include "platform/system_start.h"

#include <optional>

namespace platform::windows {

// Named NAME.scr, the program takes Windows' screensaver arguments (the letter of either case,
// after / or -): /s the whole screen, /p HWND (or /p:HWND) inside that window, and /c (or
// /c:HWND), or none, the settings; anything else is refused. Under another name, none.
std::optional<SystemStart> screensaver_start(int argc, const char* const* argv);

// What --help says to a program that Windows may start as its screensaver.
const Message& screensaver_usage();

}  // namespace platform::windows
