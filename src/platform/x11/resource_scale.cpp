// The desktop's scale as X11's desktops publish it: the resources' Xft.dpi and GDK_SCALE.
#include "platform/x11/resource_scale.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace platform::x11 {
namespace {

constexpr double DEFAULT_DPI = 96;
// Past any scale the platform applies (desktop_scale.h): a larger whole number is read as this.
constexpr int LARGEST_READ = 5;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view without_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// A number that fills the text but for blanks around it; none when anything else is there.
std::optional<double> number(std::string_view text) {
    const std::string digits(without_blanks(text));
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    if (digits.empty() || end != digits.c_str() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// A whole number of at least 1 in decimal digits, with at most a fraction of zeros after it ("2.0"),
// but for blanks around it; none otherwise. A value past the largest read is read as that, so that
// no number of digits can overflow.
std::optional<int> whole_number(std::string_view text) {
    text = without_blanks(text);
    std::size_t digits = 0;
    int value = 0;
    while (digits < text.size() && is_digit(text[digits])) {
        value = std::min(value * 10 + (text[digits] - '0'), LARGEST_READ);
        ++digits;
    }
    const std::string_view fraction = text.substr(digits);
    const bool zeros_only = fraction.empty() || (fraction.size() > 1 && fraction.front() == '.' &&
                                                 fraction.find_first_not_of('0', 1) == std::string_view::npos);
    if (digits == 0 || !zeros_only || value < 1) {
        return std::nullopt;
    }
    return value;
}

// The value of "Xft.dpi:" in a resource database's text, one resource a line.
std::optional<double> xft_dpi(std::string_view resources) {
    constexpr std::string_view NAME = "Xft.dpi:";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        if (line.starts_with(NAME)) {
            return number(line.substr(NAME.size()));
        }
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    }
    return std::nullopt;
}

}  // namespace

double resource_scale(const char* resources, const char* gdk_scale) {
    double scale = 1;
    if (resources) {
        if (const std::optional<double> dpi = xft_dpi(resources); dpi && *dpi > 0) {
            scale = *dpi / DEFAULT_DPI;
        }
    }
    if (gdk_scale) {
        if (const std::optional<int> whole = whole_number(gdk_scale)) {
            scale = *whole;
        }
    }
    return scale;
}

}  // namespace platform::x11
