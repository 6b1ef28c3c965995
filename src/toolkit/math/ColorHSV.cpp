/*
 * Converts between engine::Color and hue-saturation-value form and blends colours in that form.
 * The constructors that take separate parts and the setters pass their input through WrapHue or
 * Clamp01, so values out of range and NaN end up inside it. Lerp does its hue arithmetic past 1
 * where needed and wraps the result; its engine::Color overload converts both ends and uses the
 * ColorHSV one.
 */
#include "toolkit/math/ColorHSV.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp01(float x) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    return std::isnan(x) ? 0.f : std::clamp(x, 0.f, 1.f);
}
}  // namespace

float ColorHSV::WrapHue(float h) {
    if (!std::isfinite(h)) return 0.f;
    float w = h - std::floor(h);
    return w >= 1.f ? 0.f : w;  // a tiny negative hue can round up to 1
}

ColorHSV::ColorHSV(float h, float s, float v, float a)
    : hue(WrapHue(h)), saturation(Clamp01(s)), value(Clamp01(v)), alpha(Clamp01(a)) {}

// A hue of 1 stays 1 here, while the int overloads turn 360 into 0 through WrapHue.
ColorHSV::ColorHSV(float h, float s, float v)
    : hue(Clamp01(h)), saturation(Clamp01(s)), value(Clamp01(v)), alpha(1.f) {}

ColorHSV::ColorHSV(int h, int s, int v, int a)
    : ColorHSV(static_cast<float>(h) / 360.f, static_cast<float>(s) / 100.f,
               static_cast<float>(v) / 100.f, static_cast<float>(a) / 100.f) {}

ColorHSV::ColorHSV(int h, int s, int v) : ColorHSV(h, s, v, 100) {}

ColorHSV::ColorHSV(const engine::Color& color) : alpha(color.a) {
    engine::Color::RGBToHSV(color, hue, saturation, value);
}

engine::Color ColorHSV::ToColor() const {
    engine::Color c = engine::Color::HSVToRGB(hue, saturation, value);
    c.a = alpha;
    return c;
}

void ColorHSV::SetH(float h) {
    hue = WrapHue(h);
}
void ColorHSV::SetS(float s) {
    saturation = Clamp01(s);
}
void ColorHSV::SetV(float v) {
    value = Clamp01(v);
}
void ColorHSV::SetA(float a) {
    alpha = Clamp01(a);
}

ColorHSV ColorHSV::Lerp(const ColorHSV& c1, const ColorHSV& c2, float t) {
    t = Clamp01(t);
    float startHue;
    float endHue;
    if (c1.hue < c2.hue) {
        // Hues 0.1 and 0.9 are 0.8 apart directly but 0.2 across the seam, so the start becomes
        // 1.1; at t 0.25 the hue is 1.05, which WrapHue brings to 0.05.
        startHue = c2.hue - c1.hue > c1.hue + 1.f - c2.hue ? c1.hue + 1.f : c1.hue;
        endHue = c2.hue;
    } else {
        startHue = c1.hue;
        endHue = c1.hue - c2.hue > c2.hue + 1.f - c1.hue ? c2.hue + 1.f : c2.hue;
    }
    ColorHSV r;
    r.hue = WrapHue(startHue + (endHue - startHue) * t);
    r.saturation = c1.saturation + (c2.saturation - c1.saturation) * t;
    r.value = c1.value + (c2.value - c1.value) * t;
    r.alpha = c1.alpha + (c2.alpha - c1.alpha) * t;
    return r;
}

ColorHSV ColorHSV::Lerp(const engine::Color& color1, const engine::Color& color2, float t) {
    return Lerp(ColorHSV(color1), ColorHSV(color2), t);
}
