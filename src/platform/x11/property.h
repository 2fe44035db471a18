// Reading a window's property from an X server, for what SDL does not read itself.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace platform::x11 {

// The first `count` values of a 32-bit property of `type`; empty when it is missing, of another
// type or format, or shorter.
std::vector<long> x11_cardinals(Display* display, Window window, const char* name, Atom type, long count);

// An 8-bit property of `type` as text (at most `longest` bytes); empty when it is missing or of
// another type or format.
std::string x11_text(Display* display, Window window, Atom property, Atom type, long longest = 1 << 16);

// The whole of a 32-bit property of `type`, at most `longest` values; empty as for x11_cardinals.
std::vector<long> x11_all_cardinals(Display* display, Window window, const char* name, Atom type, long longest);

}  // namespace platform::x11
