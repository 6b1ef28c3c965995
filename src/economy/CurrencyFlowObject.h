// A coin in the world: the coin a killed zombie drops and scatters, spinning and bobbing where
// it lies, and flying towards its counter when a Flow counter collects it. Pooled. The amount
// is booked when the flight reaches its target, once.
#pragma once

#include <glm/vec3.hpp>

#include "economy/CurrencyTypes.h"
#include "engine/tween/TweenHandle.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class CurrencyFlowObject : public PoolableObject {
    LW_COMPONENT(CurrencyFlowObject)

    enum class RotationType { None = 0, Always = 1, Partial = 2 };

    // --- settings ---------------------------------------------------------------------------
    int amount = 5;
    int speed = 30;  // world units per second of the flight
    CurrencyType currencyType = CurrencyType::Coin;
    RotationType rotationType = RotationType::Always;
    glm::vec3 startRotation{0.f};  // Euler angles, degrees (None)
    float rotationSpeed = 12.f;    // degrees per second (Always)
    bool canLevitate = false;
    float levitateAmount = 0.25f;
    float levitateDuration = 1.f;
    engine::Ref<engine::Transform> visual;  // the child that bobs
    engine::Ref<engine::Rigidbody> rb;

    // --- run time ----------------------------------------------------------------------------
    engine::TweenHandle rotateTween;
    engine::TweenHandle levitateTween;

    // Each time the pool hands the coin out, and once more before its first frame.
    void Init() override;
    void Start() override;
    // Stops the idle motion, shrinks to 0.4 and flies to targetPos at `speed`; books the
    // amount on arrival and goes back to the pool. A coin already flying ignores the call.
    virtual void Collect(const glm::vec3& targetPos, int amount);
    // Announces this coin as a credit flying from here.
    void CollectCoin();
    // The drop's hop: an instant change of velocity, sideways in [-3, 3] and up in [2, 4].
    void AddForce();
    void CleanUp() override;

    bool IsCollecting() const { return isCollecting_; }

private:
    void Book();

    bool isCollecting_ = false;
    bool isBooked_ = false;
    int collectAmount_ = 0;
    bool rbWasKinematic_ = false;
};
