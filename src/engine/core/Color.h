// An RGBA colour with float channels, nominally in [0, 1] (values above 1 are allowed for
// bright emissive colours). Used by the renderer, the UI model and the game's colour helpers.
#pragma once

#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue) : r(red), g(green), b(blue), a(1.f) {}
    constexpr Color(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Color yellow() { return {1.f, 0.92156863f, 0.015686275f, 1.f}; }
    static constexpr Color cyan() { return {0.f, 1.f, 1.f, 1.f}; }
    static constexpr Color magenta() { return {1.f, 0.f, 1.f, 1.f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }

    // Interpolates all four channels; t is clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    // Hue, saturation and value, each in [0, 1]; alpha is not part of the conversion.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Opaque colour from hue (wrapped into [0, 1)), saturation and value.
    static Color HSVToRGB(float h, float s, float v);

    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const;

    glm::vec4 ToVec4() const { return {r, g, b, a}; }

    Color& operator+=(const Color& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    Color& operator-=(const Color& o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    Color& operator*=(float k) {
        r *= k;
        g *= k;
        b *= k;
        a *= k;
        return *this;
    }
};

inline Color operator+(Color l, const Color& r) {
    return l += r;
}
inline Color operator-(Color l, const Color& r) {
    return l -= r;
}
inline Color operator*(Color c, float k) {
    return c *= k;
}
inline Color operator*(float k, Color c) {
    return c *= k;
}
inline Color operator*(const Color& l, const Color& r) {
    return {l.r * r.r, l.g * r.g, l.b * r.b, l.a * r.a};
}
inline Color operator/(const Color& c, float k) {
    return {c.r / k, c.g / k, c.b / k, c.a / k};
}

// Channels compared with a small tolerance, so colours that went through arithmetic still
// compare equal to the literal they should be.
bool operator==(const Color& l, const Color& r);
inline bool operator!=(const Color& l, const Color& r) {
    return !(l == r);
}

}  // namespace engine
