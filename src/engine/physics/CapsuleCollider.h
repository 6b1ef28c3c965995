// A capsule: a cylinder with round ends, `height` end to end along the local axis `direction`
// (0 = x, 1 = y, the default, 2 = z), `radius` round it. The height scales with that axis of
// the lossy scale, the radius with the larger of the other two. A height below twice the
// radius makes it a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    LW_COMPONENT(CapsuleCollider)
public:
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);  // outside 0..2 is logged and refused

    geometry::Shape WorldShape() const override;

private:
    glm::vec3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
