#include "hud/UiFloatText.h"

#include <charconv>
#include <cmath>

std::string UiFloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.f ? "Infinity" : "-Infinity";
    if (value == 0.f) return "0";  // also for -0, which a reader would not expect to see
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
