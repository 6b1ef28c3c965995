/*
 * Holds a body's settings and gathers the motion the game asks for until the physics step uses it.
 * Velocity setters and impulses act on velocity_ at once, passing through Constrain so that a
 * frozen axis stays at zero, while continuous forces add up in pendingAcceleration_ and moves wait
 * behind a flag. Enabling registers the body with the world's PhysicsWorld, and disabling or
 * destroying it unregisters it through physics_.
 */
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// A copy keeps the settings and the motion, not the registration.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      velocity_(other.velocity_),
      mass_(other.mass_),
      drag_(other.drag_),
      constraints_(other.constraints_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_) {}

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Unregister(this);
}

void Rigidbody::OnEnable() {
    if (World* w = gameObject()->world()) w->Service<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // One test on the sum covers all three components: a NaN or infinity in any of them carries
    // through, and opposite infinities add up to NaN.
    if (std::isnan(v.x + v.y + v.z) || std::isinf(v.x + v.y + v.z)) {
        LogError(fmt::format("Rigidbody velocity on \"{}\": ({}, {}, {}) is not a velocity; kept",
                             name(), v.x, v.y, v.z));
        return;
    }
    velocity_ = Constrain(v);
}

void Rigidbody::SetMass(float m) {
    // Written as !(m > 0) because NaN fails every comparison and is refused too. AddForce divides
    // by mass_, so it must stay above zero.
    if (!(m > 0.f) || std::isinf(m)) {
        LogError(
            fmt::format("Rigidbody mass on \"{}\": {} must be above 0; kept {}", name(), m, mass_));
        return;
    }
    mass_ = m;
}

void Rigidbody::SetDrag(float d) {
    if (!(d >= 0.f)) {
        LogError(fmt::format("Rigidbody drag on \"{}\": {} must be 0 or more; kept {}", name(), d,
                             drag_));
        return;
    }
    drag_ = d;
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    // A newly frozen axis loses its speed now, and unfreezing it later does not bring that speed
    // back.
    velocity_ = Constrain(velocity_);
}

glm::vec3 Rigidbody::position() const {
    return transform()->position();
}
glm::quat Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // A second call before the step replaces the first.
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    moveRotation_ = rotation;
    hasMoveRotation_ = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (std::isnan(force.x + force.y + force.z) || std::isinf(force.x + force.y + force.z)) {
        LogError(fmt::format("Rigidbody AddForce on \"{}\": not a force; ignored", name()));
        return;
    }
    if (isKinematic_) return;  // nothing pushes a kinematic body
    // With mass 2, a force of 10 adds 5 to the pending acceleration, while an impulse of 10
    // changes the velocity by 5 immediately.
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / mass_;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ = Constrain(velocity_ + force / mass_);
            break;
        case ForceMode::VelocityChange:
            velocity_ = Constrain(velocity_ + force);
            break;
    }
}

glm::vec3 Rigidbody::Constrain(const glm::vec3& v) const {
    glm::vec3 out = v;
    if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionX)) out.x = 0.f;
    if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionY)) out.y = 0.f;
    if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionZ)) out.z = 0.f;
    return out;
}

}  // namespace engine
