// Vector and rotation helpers in the game's conventions: y is up, +z is forward (towards the
// forest), +x is right. Angles in the game's interfaces are degrees. Euler angles apply z, then
// x, then y (roll, pitch, yaw), so a positive yaw turns +z towards +x.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline constexpr glm::vec3 kForward{0.f, 0.f, 1.f};
inline constexpr glm::vec3 kBack{0.f, 0.f, -1.f};
inline constexpr glm::vec3 kRight{1.f, 0.f, 0.f};
inline constexpr glm::vec3 kLeft{-1.f, 0.f, 0.f};
inline constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
inline constexpr glm::vec3 kDown{0.f, -1.f, 0.f};
inline const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) {
    return Euler(glm::vec3(x, y, z));
}
// Degrees in [0, 360) per axis, the inverse of Euler.
glm::vec3 EulerAngles(const glm::quat& q);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees

float Angle(const glm::vec3& from, const glm::vec3& to);  // degrees, 0..180
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal);
glm::vec3 SafeNormalize(const glm::vec3& v);  // zero stays zero
float Distance(const glm::vec3& a, const glm::vec3& b);
float DeltaAngle(float current, float target);  // shortest difference in degrees, -180..180
float Repeat(float t, float length);
float PingPong(float t, float length);
float InverseLerp(float a, float b, float value);
float Clamp01(float v);
float LerpUnclamped(float a, float b, float t);
float Lerp(float a, float b, float t);
float LerpAngle(float a, float b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime, float maxSpeed = 1e30f);

// Translation, rotation and scale into one matrix (scale first, then rotation, then move).
glm::mat4 TRS(const glm::vec3& t, const glm::quat& r, const glm::vec3& s);

}  // namespace engine
