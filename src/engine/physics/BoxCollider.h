// A box: `center` in local space, `size` along the local axes, scaled by the lossy scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    LW_COMPONENT(BoxCollider)
public:
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s);  // negative sizes are logged and made positive

    geometry::Shape WorldShape() const override;

private:
    glm::vec3 center_{0.f};
    glm::vec3 size_{1.f};
};

}  // namespace engine
