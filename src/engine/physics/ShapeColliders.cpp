// The three collider shapes: their settings and their world shapes.
#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Makes a dimension non-negative: -2 becomes 2 and NaN becomes 0. NaN needs its own test, since v
// < 0 is false for it and it would pass through unchanged.
float Positive(float v, const char* what) {
    if (std::isnan(v)) {
        LogError(fmt::format("{}: not a number; 0 is used", what));
        return 0.f;
    }
    if (v < 0.f) {
        LogWarning(fmt::format("{}: {} is negative; {} is used", what, v, -v));
        return -v;
    }
    return v;
}

}  // namespace

void BoxCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = glm::vec3(Positive(s.x, "BoxCollider size.x"), Positive(s.y, "BoxCollider size.y"),
                      Positive(s.z, "BoxCollider size.z"));
    MarkShapeDirty();
}

geometry::Shape BoxCollider::WorldShape() const {
    const Transform* t = transform();
    // A mirrored transform has negative scale, which must not give negative extents. Size 2 at
    // scale -3 gives a half extent of 2 * 3 * 0.5 = 3.
    glm::vec3 scale = glm::abs(t->lossyScale());
    return geometry::Shape::MakeBox(t->TransformPoint(center_), glm::mat3_cast(t->rotation()),
                                    size_ * scale * 0.5f);
}

void SphereCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float r) {
    radius_ = Positive(r, "SphereCollider radius");
    MarkShapeDirty();
}

geometry::Shape SphereCollider::WorldShape() const {
    const Transform* t = transform();
    glm::vec3 s = glm::abs(t->lossyScale());
    float scale = std::max(s.x, std::max(s.y, s.z));
    return geometry::Shape::MakeSphere(t->TransformPoint(center_), radius_ * scale);
}

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = Positive(r, "CapsuleCollider radius");
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = Positive(h, "CapsuleCollider height");
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    // WorldShape indexes vectors with direction_, so a bad axis is refused and the old one stays.
    if (axis < 0 || axis > 2) {
        LogError(fmt::format("CapsuleCollider direction: {} is not 0 (x), 1 (y) or 2 (z)", axis));
        return;
    }
    direction_ = axis;
    MarkShapeDirty();
}

geometry::Shape CapsuleCollider::WorldShape() const {
    const Transform* t = transform();
    glm::vec3 s = glm::abs(t->lossyScale());
    // i runs along the capsule, j and k across it: direction 2 gives j = 0 and k = 1.
    int i = direction_, j = (direction_ + 1) % 3, k = (direction_ + 2) % 3;
    float r = radius_ * std::max(s[j], s[k]);
    // Half the distance between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5. When
    // the height is no more than the diameter it clamps to 0 and both ends meet, leaving a sphere.
    float half = std::max(height_ * s[i] * 0.5f - r, 0.f);
    glm::vec3 axis(0.f);
    axis[i] = 1.f;
    // Only the rotation is applied, keeping the axis at unit length; the scale is already in r and
    // half.
    axis = t->rotation() * axis;
    glm::vec3 c = t->TransformPoint(center_);
    return geometry::Shape::MakeCapsule(c - axis * half, c + axis * half, r);
}

}  // namespace engine
