// A body that the physics step moves: its velocity carries it each fixed step, solid contacts
// push it out of other colliders, and it makes its colliders (and those of its children
// without a body of their own) one moving thing.
//
// Only positions are simulated: there is no angular motion, so the rotation constraints are
// kept for the game to read but change nothing. Gravity is off by default: the game's
// characters walk on the ground plane under their own velocity; objects that should fall and
// bounce off the ground (dropped coins) switch it on and need a ground collider to land on.
// A kinematic body is moved only by the game (transform or MovePosition); it pushes dynamic
// bodies and is never pushed.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

enum class ForceMode {
    Force,           // mass-scaled, over the step
    Acceleration,    // over the step, mass ignored
    Impulse,         // mass-scaled, at once
    VelocityChange,  // at once, mass ignored
};

class Rigidbody final : public Component {
    LW_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    const glm::vec3& velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    float mass() const { return mass_; }
    void SetMass(float m);  // zero, negative or not-a-number masses are logged and refused
    // Linear damping per second: the velocity is divided by (1 + drag * step) each step.
    float drag() const { return drag_; }
    void SetDrag(float d);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the body there at the next physics step (for a kinematic body, the way to move it
    // so that what it pushes and touches is worked out in that step).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    glm::vec3 Constrain(const glm::vec3& v) const;

    glm::vec3 velocity_{0.f};
    glm::vec3 pendingAcceleration_{0.f};  // forces of this step, as acceleration
    glm::vec3 movePosition_{0.f};
    glm::quat moveRotation_{1.f, 0.f, 0.f, 0.f};
    float mass_ = 1.f;
    float drag_ = 0.f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool isKinematic_ = false;
    bool useGravity_ = false;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    PhysicsWorld* physics_ = nullptr;
    int index_ = -1;
};

}  // namespace engine
