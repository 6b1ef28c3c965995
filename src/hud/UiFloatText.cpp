#include "hud/UiFloatText.h"

#include <cmath>

#include "engine/core/NumberChars.h"

std::string UiFloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.f ? "Infinity" : "-Infinity";
    if (value == 0.f) return "0";  // also for -0, which a reader would not expect to see
    return engine::ShortestText(value);
}
