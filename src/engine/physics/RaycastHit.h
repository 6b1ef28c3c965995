// What a ray or sphere cast found, and how queries treat triggers.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.f};   // on the collider's surface
    glm::vec3 normal{0.f};  // the surface's outward normal at the point
    float distance = 0.f;   // along the ray from its origin

    // None once the collider is gone (a hit kept past the frame is safe to read).
    Collider* collider() const;
    Transform* transform() const;  // the collider's
    Rigidbody* rigidbody() const;  // the collider's attached body, or none

    Ref<Collider> collider_;
};

// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers,
// which is true unless the game changes it.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
