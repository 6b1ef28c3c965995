/*
 * Ties a collider to the physics world and answers two geometric queries on its own shape.
 * OnEnable registers it; from then on, changes to the trigger flag or shape are passed on through
 * `physics_`, and while that is null they stay in the collider alone. Raycast and ClosestPoint
 * work unregistered too, since they call WorldShape() each time.
 */
#include "engine/physics/Collider.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// A copy starts unregistered; it registers when it is enabled in its new object.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    if (physics_) physics_->Unregister(this, false);
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (physics_) physics_->SetTrigger(this, trigger);
}

int Collider::layer() const {
    return gameObject() ? gameObject()->layer() : 0;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (physics_) return physics_->AttachedBodyOf(this);
    // Not registered: the nearest enabled body above, as it would be resolved.
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
            return rb;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    // An object outside any world leaves the collider unregistered, with `physics_` still null.
    if (World* w = gameObject()->world()) w->Service<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(this, true);
}

void Collider::MarkShapeDirty() {
    if (physics_) physics_->MarkShapeDirty(this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // The negated comparison also turns away a NaN distance, which `maxDistance < 0.f` would let
    // through.
    if (ray.direction == glm::vec3(0.f) || !(maxDistance >= 0.f)) return false;
    geometry::CastHit h;
    if (!geometry::Raycast(WorldShape(), ray.origin, ray.direction, maxDistance, h)) return false;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.collider_ = this;
    return true;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    geometry::Shape s = WorldShape();
    switch (s.type) {
        case geometry::ShapeType::Box: {
            // The transpose undoes the rotation because the axes are orthonormal. With `half` (1,
            // 1, 1), local (3, 0.5, 0) clamps to (1, 0.5, 0); an inside point is unchanged.
            glm::vec3 local = glm::transpose(s.axes) * (position - s.center);
            return s.center + s.axes * glm::clamp(local, -s.half, s.half);
        }
        case geometry::ShapeType::Sphere:
        case geometry::ShapeType::Capsule: {
            // A sphere has `a == b`, so this yields its centre.
            glm::vec3 c = geometry::ClosestPointOnSegment(position, s.a, s.b);
            glm::vec3 d = position - c;
            float len = glm::length(d);
            // Testing `len` first also avoids dividing by zero on the axis. Radius 0.5 at distance
            // 2 scales `d` by 0.25.
            return len <= s.radius ? position : c + d * (s.radius / len);
        }
    }
    return position;
}

}  // namespace engine
