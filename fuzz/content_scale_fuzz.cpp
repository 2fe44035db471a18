// Fuzzes the desktop's scale from what others write: the root window's X resources, which any X
// client may set, and GDK_SCALE from the environment. The input is the resources, a NUL, then
// GDK_SCALE; without a NUL there is no GDK_SCALE.
#include "platform/desktop_scale.h"
#include "platform/x11/resource_scale.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string resources = input.substr(0, split);
    const std::string gdk_scale = split == std::string::npos ? std::string{} : input.substr(split + 1);
    const double scale = platform::applied_scale(
        platform::x11::resource_scale(resources.c_str(), split == std::string::npos ? nullptr : gdk_scale.c_str()));
    if (!(scale >= 1 && scale <= 4)) {
        std::abort();
    }
    return 0;
}
