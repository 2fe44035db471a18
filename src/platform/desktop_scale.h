// The scale the desktop asks programs to draw at: 2 on a screen set to 200 %.
#pragma once

namespace platform {

// The scale from the desktop's X resources and GDK_SCALE, as desktops publish it on X11: Xft.dpi
// / 96, overridden by GDK_SCALE where it is a whole number >= 1; a missing or malformed value
// means 1, and the result is clamped to 1..4. Either argument may be null.
double content_scale(const char* resources, const char* gdk_scale);

// The scale of a monitor's DPI, as Windows gives it: DPI / 96, clamped to 1..4.
double dpi_scale(double dpi);

}  // namespace platform
