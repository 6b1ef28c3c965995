// A sphere: `center` in local space and `radius`, scaled by the largest axis of the lossy
// scale (a sphere stays a sphere).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    LW_COMPONENT(SphereCollider)
public:
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);  // negative radii are logged and made positive

    geometry::Shape WorldShape() const override;

private:
    glm::vec3 center_{0.f};
    float radius_ = 0.5f;
};

}  // namespace engine
