// Vector helpers: swizzles, the ground projection x0z, clamps, random spreads, angles and
// distances to lines. Angles are in degrees, counter-clockwise from +x.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class KorvelVectorExtensions {
public:
    static glm::vec2 xy(const glm::vec3& v) { return {v.x, v.y}; }
    static glm::vec2 xz(const glm::vec3& v) { return {v.x, v.z}; }
    static glm::vec2 yz(const glm::vec3& v) { return {v.y, v.z}; }
    static glm::vec2 zy(const glm::vec3& v) { return {v.z, v.y}; }
    // The ground projection used for every horizontal direction and distance.
    static glm::vec3 x0z(const glm::vec3& v) { return {v.x, 0.f, v.z}; }
    static glm::vec3 xy0(const glm::vec2& v) { return {v.x, v.y, 0.f}; }
    static glm::vec3 x0y(const glm::vec2& v) { return {v.x, 0.f, v.y}; }

    // Rounded to nearest when willRound, else rounded down.
    static glm::ivec3 ToInt(const glm::vec3& v, bool willRound);
    static glm::ivec2 ToInt(const glm::vec2& v, bool willRound);

    static glm::vec2 Abs(const glm::vec2& v);
    static glm::vec3 Abs(const glm::vec3& v);

    // Each component clamped between the smaller and the larger of minV's and maxV's.
    static glm::vec3 Clamp(const glm::vec3& v, const glm::vec3& minV, const glm::vec3& maxV);

    // Each component uniform in [0, component] / [-component, component].
    static glm::vec3 Random0(const glm::vec3& v);
    static glm::vec3 RandomMinus(const glm::vec3& v);

    static bool IsNaN(const glm::vec3& v);

    // Direction angle of v in (-90, 270]; a zero vector reads as 180.
    static float ToAngle(const glm::vec2& v);
    static float AngleTo(const glm::vec2& from, const glm::vec2& to);
    // Whether going from angle1 to angle2 the shorter way is a positive turn.
    static bool IsClockwise(float angle1, float angle2);

    // |direction x (v - origin)|: the distance to the line when direction is a unit vector.
    static float DistanceToLine(const glm::vec3& v, const glm::vec3& origin,
                                const glm::vec3& direction);
    static glm::vec3 NearestPointOnLine(const glm::vec3& v, const glm::vec3& origin,
                                        const glm::vec3& direction);

    // v turned counter-clockwise by degrees.
    static glm::vec2 Rotate(const glm::vec2& v, float degrees);

    // v moved by a distance on the screen given in centimetres: cm / 2.54 x the screen's dots
    // per inch, in pixels.
    static glm::vec2 AddScreenSpaceCm(const glm::vec2& v, const glm::vec2& cm);

    // Uniform between v.x and v.y.
    static float MinMaxRandom(const glm::vec2& v);
    // From v.x to v.y (v.y to v.x when isMaxFirst) at index / (max(total, minimumTotal) - 1),
    // clamped to [0, 1]; with fewer than two slots it stays at the start.
    static float MinMaxLerp(const glm::vec2& v, int index, int total, bool isMaxFirst,
                            int minimumTotal);
};
