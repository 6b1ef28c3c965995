/*
 * Computes on glm vectors, partly component by component and partly through their direction. The
 * direction work in ToAngle and NearestPointOnLine goes through a local Normalized, which turns a
 * vector too short to normalise into zero, so both return a defined result for it. AngleTo builds
 * on ToAngle and inherits its range. Nothing is stored here; the random helpers draw from
 * engine::Random, and AddScreenSpaceCm reads the screen's density at each call.
 */
#include "toolkit/math/KorvelVectorExtensions.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/input/Screen.h"

namespace {
constexpr float kVectorPi = 3.14159265358979f;
// Multiply by it to get degrees; Rotate divides by it to get radians.
constexpr float kRadToDeg = 180.f / kVectorPi;

// Unit vector, or zero for a vector too short to have a direction.
glm::vec2 Normalized(const glm::vec2& v) {
    const float len = glm::length(v);
    // A NaN length fails this comparison as well and gives zero.
    return len > 1e-5f ? v / len : glm::vec2(0.f);
}

glm::vec3 Normalized(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.f);
}

// Flooring goes down for negatives where a bare cast would cut toward zero: -1.2 floors to -2 and
// rounds to -1. Halves round away from zero, so 2.5 gives 3.
int RoundOrFloor(float f, bool willRound) {
    return static_cast<int>(willRound ? std::round(f) : std::floor(f));
}
}  // namespace

glm::ivec3 KorvelVectorExtensions::ToInt(const glm::vec3& v, bool willRound) {
    return {RoundOrFloor(v.x, willRound), RoundOrFloor(v.y, willRound),
            RoundOrFloor(v.z, willRound)};
}

glm::ivec2 KorvelVectorExtensions::ToInt(const glm::vec2& v, bool willRound) {
    return {RoundOrFloor(v.x, willRound), RoundOrFloor(v.y, willRound)};
}

glm::vec2 KorvelVectorExtensions::Abs(const glm::vec2& v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}

glm::vec3 KorvelVectorExtensions::Abs(const glm::vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

glm::vec3 KorvelVectorExtensions::Clamp(const glm::vec3& v, const glm::vec3& minV,
                                        const glm::vec3& maxV) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) {
        // std::clamp requires its low bound not to exceed the high one, so the bounds are ordered
        // for each component separately. A value of 7 with minV 5 and maxV 2 gives 5.
        r[i] = std::clamp(v[i], std::min(minV[i], maxV[i]), std::max(minV[i], maxV[i]));
    }
    return r;
}

// Components are drawn independently, so results fill a box, not a sphere. Braces evaluate left to
// right, which fixes the draw order as x, y, z.
glm::vec3 KorvelVectorExtensions::Random0(const glm::vec3& v) {
    return {engine::Random::Range(0.f, v.x), engine::Random::Range(0.f, v.y),
            engine::Random::Range(0.f, v.z)};
}

glm::vec3 KorvelVectorExtensions::RandomMinus(const glm::vec3& v) {
    return {engine::Random::Range(-v.x, v.x), engine::Random::Range(-v.y, v.y),
            engine::Random::Range(-v.z, v.z)};
}

bool KorvelVectorExtensions::IsNaN(const glm::vec3& v) {
    // One NaN component is enough; infinities do not count.
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

float KorvelVectorExtensions::ToAngle(const glm::vec2& v) {
    const glm::vec2 n = Normalized(v);
    float rad;
    // Each branch uses the inverse function that is unambiguous in its region. The right half
    // takes asin, so (1, -1) gives -45. The upper left with the +y axis takes acos, so (-1, 1)
    // gives 135. The rest takes asin of -y plus half a turn, so (-1, -1) gives 225 and (0, -1)
    // gives 270; the zero vector lands here too. The clamps stop a component rounded slightly past
    // 1 from producing NaN.
    if (n.x > 0.f) {
        rad = std::asin(std::clamp(n.y, -1.f, 1.f));
    } else if (n.y > 0.f) {
        rad = std::acos(std::clamp(n.x, -1.f, 1.f));
    } else {
        rad = std::asin(std::clamp(-n.y, -1.f, 1.f)) + kVectorPi;
    }
    return rad * kRadToDeg;
}

float KorvelVectorExtensions::AngleTo(const glm::vec2& from, const glm::vec2& to) {
    // The difference is not wrapped to the shorter way: from (1, -1) to (-1, -1) it is 225 - (-45)
    // = 270.
    return ToAngle(to) - ToAngle(from);
}

bool KorvelVectorExtensions::IsClockwise(float angle1, float angle2) {
    float d = angle2 - angle1;
    if (!std::isfinite(d)) return false;
    // Reduces the turn to within one circle, then the two steps below fold it into [-180, 180].
    // From 350 to 10 the difference is -340, which becomes 20, a positive turn. Exactly 180 counts
    // as positive; -180 and 0 do not.
    d = std::fmod(d, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d > 0.f;
}

float KorvelVectorExtensions::DistanceToLine(const glm::vec3& v, const glm::vec3& origin,
                                             const glm::vec3& direction) {
    // The length of direction scales the result: a point 3 away from the line reads as 6 when
    // direction has length 2.
    return glm::length(glm::cross(direction, v - origin));
}

glm::vec3 KorvelVectorExtensions::NearestPointOnLine(const glm::vec3& v, const glm::vec3& origin,
                                                     const glm::vec3& direction) {
    // Normalised here, so direction may have any length, unlike in DistanceToLine. For origin 0
    // and direction (10, 0, 0), the point (3, 4, 0) projects to (3, 0, 0). A zero direction
    // returns origin.
    const glm::vec3 d = Normalized(direction);
    return origin + d * glm::dot(v - origin, d);
}

glm::vec2 KorvelVectorExtensions::Rotate(const glm::vec2& v, float degrees) {
    const float rad = degrees / kRadToDeg;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

glm::vec2 KorvelVectorExtensions::AddScreenSpaceCm(const glm::vec2& v, const glm::vec2& cm) {
    return v + cm / 2.54f * engine::Screen::dpi();
}

float KorvelVectorExtensions::MinMaxRandom(const glm::vec2& v) {
    return engine::Random::Range(v.x, v.y);
}

float KorvelVectorExtensions::MinMaxLerp(const glm::vec2& v, int index, int total, bool isMaxFirst,
                                         int minimumTotal) {
    // Counts the gaps between entries, not the entries. For v (0, 10), index 1 of total 2 with
    // minimumTotal 5 has 4 gaps, so t is 0.25 and the result 2.5: a small group keeps the finer
    // spacing and stops short of the end.
    const int slots = std::max(total, minimumTotal) - 1;
    const float t =
        slots > 0 ? std::clamp(static_cast<float>(index) / static_cast<float>(slots), 0.f, 1.f)
                  : 0.f;
    const float from = isMaxFirst ? v.y : v.x;
    const float to = isMaxFirst ? v.x : v.y;
    return from + (to - from) * t;
}
