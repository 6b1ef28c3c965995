// A colour in hue-saturation-value form, all four parts in [0, 1]. Hue is a circle: setting it
// wraps, and Lerp goes the shorter way round (0.9 to 0.1 passes through red at 0).
#pragma once

#include "engine/core/Color.h"

class ColorHSV {
public:
    float hue = 0.f;
    float saturation = 0.f;
    float value = 0.f;
    float alpha = 1.f;

    ColorHSV() = default;
    // Hue wrapped into [0, 1); the rest clamped.
    ColorHSV(float h, float s, float v, float a);
    // Everything clamped into [0, 1] (the hue too, here); alpha 1.
    ColorHSV(float h, float s, float v);
    // Degrees and percent: h / 360 wrapped, s / 100, v / 100 and a / 100 clamped.
    ColorHSV(int h, int s, int v, int a);
    ColorHSV(int h, int s, int v);
    explicit ColorHSV(const engine::Color& color);

    engine::Color ToColor() const;
    explicit operator engine::Color() const { return ToColor(); }

    float h() const { return hue; }
    float s() const { return saturation; }
    float v() const { return value; }
    float a() const { return alpha; }
    void SetH(float h);  // wraps: 1.25 -> 0.25, -0.25 -> 0.75
    void SetS(float s);  // the others clamp
    void SetV(float v);
    void SetA(float a);

    // t clamped to [0, 1]; hue the shorter way round, the rest linearly.
    static ColorHSV Lerp(const ColorHSV& c1, const ColorHSV& c2, float t);
    static ColorHSV Lerp(const engine::Color& color1, const engine::Color& color2, float t);

    // Any real number brought into [0, 1); NaN gives 0.
    static float WrapHue(float h);
};
