// What each operating system does its own way: where the program's words go, how sharp a sleep is,
// the window's icon. posix/, windows/ and web/ (the browser) each give these in their system.cpp; the
// one of the system built for is built.
#pragma once

#include "platform/message.h"

#include <cstdint>

namespace platform::system {

// First in main, before anything is said: a Windows program, which has no console of its own,
// writes its output to the console it was started from, if any.
void start_process();

// What the program says, each in English on a console or the page's, or in Portuguese in a message
// box, where a system shows one (a Windows program started from the desktop).

// One line for the user: on stderr, or in a message box where nobody would see stderr.
void tell(const Message& line);

// One line that answers what was asked, not a failure: on stdout, or in a message box on Windows,
// where a screensaver's settings are asked for from the desktop.
void inform(const Message& line);

// What the command line asked for (--help, --version), as it is: on stdout, or in a message box
// where no console would show it.
void answer(const Message& text);

// A refused command line's one line, and what the program takes: on stderr, with a pointer to
// --help; or in a message box that holds the usage itself, where no console would show --help's.
void refuse(const Message& line, const Message& usage);

// Makes this thread's sleeps end as close to their time as the system lets them. Called once, by
// the thread that sleeps to the frame.
void sharpen_sleeps();

// The system's sleep of about so many nanoseconds; it spends no processor time.
void sleep(std::uint64_t nanoseconds);

// How close to its end a sharpened sleep can be asked to wake and still wake before it, in
// nanoseconds: a precise sleep yields the rest away.
std::uint64_t closest_wake();

// Where the system's precise sleep is one timer of its own, in no stages and with nothing yielded
// after it (a browser's, which must never be spun on): sleeps about so many nanoseconds on it and
// returns true. Elsewhere returns false at once, and the stages of clock.h serve.
bool sleep_on_one_timer(std::uint64_t nanoseconds);

// Whether the window shows the executable's own icon, at each size the system draws it (Windows:
// SDL's window class takes the icon of the .exe), so that the program gives the window none.
bool executable_gives_icon();

}  // namespace platform::system
