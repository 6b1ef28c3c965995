/*
 * Works out rotations, angles, eased steps and wrapped values as free functions that share no
 * state; only SmoothDamp writes back to its caller, through velocity. Angles come in and go out in
 * degrees, and kDeg and kRad convert them at the calls into glm and the C library, which take
 * radians. Short or parallel vectors have no direction to work from, so functions such as
 * LookRotation, FromToRotation and ProjectOnPlane test for them first and return a fixed fallback.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;
constexpr float kRad = 180.f / 3.14159265358979f;
}  // namespace

// The axis may have any length but zero: normalising a zero vector divides by zero.
glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * kDeg, glm::normalize(axis));
}

glm::quat Euler(const glm::vec3& d) {
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

// With roll applied first, the image of forward depends on pitch and yaw alone, so those two are
// read from f and roll from the heights of r and u.
glm::vec3 EulerAngles(const glm::quat& q) {
    // Inverse of Y * X * Z: read the rotated basis.
    glm::vec3 f = q * kForward;
    glm::vec3 u = q * kUp;
    glm::vec3 r = q * kRight;
    // Rounding can push f.y slightly past 1, where asin gives NaN, hence the clamp.
    float pitch = std::asin(std::clamp(-f.y, -1.f, 1.f));  // x
    float yaw, roll;
    if (std::abs(f.y) < 0.9999f) {
        yaw = std::atan2(f.x, f.z);
        roll = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: fold roll into yaw.
        yaw = std::atan2(-r.z, r.x);
        roll = 0.f;
    }
    // Brings an angle into [0, 360): -90 becomes 270. Values a hair under 360 become 0, so a tiny
    // negative rounding error does not read as nearly a full turn.
    auto wrap = [](float deg) {
        float v = std::fmod(deg, 360.f);
        if (v < 0.f) v += 360.f;
        if (v >= 359.9995f) v = 0.f;
        return v;
    };
    return {wrap(pitch * kRad), wrap(yaw * kRad), wrap(roll * kRad)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return kIdentity;
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any right.
        r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
    }
    r = glm::normalize(r);
    // r and f are perpendicular unit vectors, so u needs no normalising; it is the given up tilted
    // to be square to forward.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = SafeNormalize(from), b = SafeNormalize(to);
    if (glm::length(a) == 0.f || glm::length(b) == 0.f) return kIdentity;
    float d = glm::dot(a, b);
    if (d > 0.999999f) return kIdentity;
    // For opposite vectors the cross product vanishes, so any axis perpendicular to a serves for
    // the half turn; kUp steps in when a lies along kRight.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    // 1 + cos and the sin-long cross product are both 2 cos(half angle) times the wanted
    // quaternion's parts, so normalising gives the half angle without trigonometry.
    return glm::normalize(glm::quat(1.f + d, c.x, c.y, c.z));
}

// q and -q are the same rotation, so the sign of the dot product is dropped. Differences below
// about 0.16 degrees count as 0.
float Angle(const glm::quat& a, const glm::quat& b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.f);
    return d > 0.999999f ? 0.f : 2.f * std::acos(d) * kRad;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below away from zero. Further apart, 90 degrees with a maxDegrees of
    // 30 slerps a third of the way.
    if (angle == 0.f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    float d = std::clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(d) * kRad;
}

// Positive when the turn is counter-clockwise about axis by the right-hand rule: from +z to +x
// about +y gives +90, matching a positive yaw.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0.f ? -a : a;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.f) return target;
    return current + d / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0.f ? v / len * maxLength : v;
}

// The normal need not be of unit length, as n2 divides its squared length out.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-15f) return v;
    return v - normal * (glm::dot(v, normal) / n2);
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0.f);
}

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

// floor rather than fmod keeps negative input in range: Repeat(-30, 360) is -30 + 360 = 330. The
// clamp absorbs rounding, so length itself can come back.
float Repeat(float t, float length) {
    if (length <= 0.f) return 0.f;
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

// Rises to length and falls back: with length 2, t = 3 gives 2 - |3 - 2| = 1.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::abs(t - length);
}

// From 350 to 10, -340 repeats to 20; from 10 to 350, 340 becomes -20. Exactly half a turn stays
// +180.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.f;
}
float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// A critically damped spring. The caller must keep velocity between calls, one variable per
// smoothed value, since it carries the motion from frame to frame.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // A rational approximation of e^-x, which stays between 0 and 1 for any x from 0 up, so long
    // frames do not make the motion blow up.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    // The spring pulls towards this nearer target when the clamp has cut the change, which is what
    // limits the speed.
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Passing the real target ends the motion there with velocity 0. The dt test avoids 0 / 0.
    if ((original - current > 0.f) == (out > original)) {
        out = original;
        velocity = dt > 0.f ? (out - original) / dt : 0.f;
    }
    return out;
}

// Each axis is smoothed alone, so maxSpeed limits each component and not the length of the
// combined movement.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    return out;
}

glm::mat4 TRS(const glm::vec3& t, const glm::quat& r, const glm::vec3& s) {
    glm::mat4 m = glm::mat4_cast(r);
    // Scaling the columns of the rotation is the same as multiplying by the scale matrix on the
    // right, so scale acts first.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t, 1.f);
    return m;
}

}  // namespace engine
