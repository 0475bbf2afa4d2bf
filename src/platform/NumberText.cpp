/*
 * Writes floats and doubles as their shortest round-trip text through fmt and reads decimal text
 * back strictly through strtod, leaving the caller's output untouched on failure.
 */
#include "platform/NumberText.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace engine {

std::string ShortestText(float v) { return fmt::format("{}", v); }
std::string ShortestText(double v) { return fmt::format("{}", v); }

bool ParseDouble(std::string_view s, double& out) {
    if (s.empty() || s.size() > 400 || std::isspace(static_cast<unsigned char>(s.front()))) return false;
    for (char c : s)
        if (c == 'x' || c == 'X' || c == '\0') return false;
    std::string text(s);  // strtod needs the terminating zero
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so "12a" ends early and is refused.
    if (end != text.c_str() + text.size()) return false;
    if (errno == ERANGE && (d > 1.0 || d < -1.0)) return false;  // overflow; underflow reads as the tiny value
    out = d;
    return true;
}

double ShortestDouble(float v) {
    double d = 0;
    ParseDouble(ShortestText(v), d);
    return d;
}

}  // namespace engine
