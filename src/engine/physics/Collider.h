// Base of the shapes that take part in physics: BoxCollider, SphereCollider, CapsuleCollider.
// While enabled on an active object a collider is registered with the world's PhysicsWorld;
// disabling or destroying it takes it out (and ends its trigger contacts, see PhysicsWorld.h).
// Its pose is its Transform's: the centre is a local point, sizes scale with the lossy scale.
//
// A collider belongs to the nearest enabled Rigidbody on its object or its parents
// (attachedRigidbody); without one it is static.
#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    // A trigger reports contacts (OnTriggerEnter/Stay/Exit) and never pushes.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape, as of now.
    Bounds bounds() const { return WorldShape().Aabb(); }
    int layer() const;
    // The shape in world space, from the transform as it is now.
    virtual geometry::Shape WorldShape() const = 0;

    // Ray against this collider alone (triggers included); the same rules as Physics::Raycast.
    bool Raycast(const Ray& ray, struct RaycastHit& hit, float maxDistance) const;
    // The point of this collider nearest to `position` (the position itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& position) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape parameters changed: the physics world rebuilds the world shape next time.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    PhysicsWorld* physics_ = nullptr;  // set while registered
    int proxy_ = -1;                   // index in the physics world's collider list
};

}  // namespace engine
