// The desktop's scale as X11's desktops publish it: the resources' Xft.dpi and GDK_SCALE.
#pragma once

namespace platform::x11 {

// Xft.dpi / 96 from a resource database's text, overridden by GDK_SCALE where it is a whole number
// >= 1; a missing or malformed value means 1. Either argument may be null. The platform clamps the
// result (desktop_scale.h).
double resource_scale(const char* resources, const char* gdk_scale);

}  // namespace platform::x11
