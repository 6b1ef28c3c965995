/*
 * Colour arithmetic on float channels: interpolation, conversion between RGB and HSV, and tolerant
 * comparison. Hue is a fraction of a full turn, split into six sectors that both conversions
 * share, so one undoes the other up to rounding.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, std::clamp(t, 0.f, 1.f));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float maxC = std::max({rgb.r, rgb.g, rgb.b});
    const float minC = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = maxC - minC;
    v = maxC;
    // Black and greys have no hue; returning here also avoids dividing by zero.
    if (maxC <= 0.f || delta <= 0.f) {
        h = 0.f;
        s = 0.f;
        return;
    }
    s = delta / maxC;
    float hue;
    if (rgb.r >= maxC) {
        hue = (rgb.g - rgb.b) / delta;
    } else if (rgb.g >= maxC) {
        hue = 2.f + (rgb.b - rgb.r) / delta;
    } else {
        hue = 4.f + (rgb.r - rgb.g) / delta;
    }
    hue /= 6.f;
    // For (1, 0, 0.5) the red branch gives -0.5, then -0.083, which wraps to 0.917.
    if (hue < 0.f) hue += 1.f;
    // Adding 1 to a tiny negative hue can round to exactly 1, which is the same hue as 0.
    h = hue >= 1.f ? 0.f : hue;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.f) return {v, v, v, 1.f};
    h -= std::floor(h);
    const float sector = h * 6.f;
    // Hue 0.917 gives sector 5.5, so i is 5 and f is 0.5. The remainder folds a sector rounded up
    // to 6 back to 0.
    const int i = static_cast<int>(std::floor(sector)) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1.f - s);
    const float q = v * (1.f - s * f);
    const float t = v * (1.f - s * (1.f - f));
    switch (i) {
        case 0:
            return {v, t, p, 1.f};
        case 1:
            return {q, v, p, 1.f};
        case 2:
            return {p, v, t, 1.f};
        case 3:
            return {p, q, v, 1.f};
        case 4:
            return {t, p, v, 1.f};
        default:
            return {v, p, q, 1.f};
    }
}

float Color::maxColorComponent() const {
    return std::max({r, g, b});
}

bool operator==(const Color& l, const Color& r) {
    constexpr float kEps = 1e-5f;
    return std::fabs(l.r - r.r) < kEps && std::fabs(l.g - r.g) < kEps &&
           std::fabs(l.b - r.b) < kEps && std::fabs(l.a - r.a) < kEps;
}

}  // namespace engine
