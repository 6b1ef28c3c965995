// A war drone: a small gunship bought on a drone pad that flies after its follow slot beside
// the player with a gentle swarming wobble, settles on its park point when it is given one,
// and twice a second looks for the nearest zombie within reach and fires a DroneBullet at it
// from its barrels in turn. Drones are copied from a template and never pooled.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// A marker for the transforms drones park on; it has no behaviour.
class DronePark : public engine::Component {
    LW_COMPONENT(DronePark)
};

class WarDrone : public engine::Component {
    LW_COMPONENT(WarDrone)

    // --- parts (the template's) ----------------------------------------------------------------
    engine::Ref<engine::Transform> rotationRoot;         // faces the flight or the target
    engine::Ref<engine::Transform> swarmMovementRoot;    // carries the wobble as its local position
    std::vector<engine::Ref<engine::Transform>> blades;  // rotors, spun about their local up
    std::vector<engine::Ref<engine::Transform>> barrelTips;  // muzzles, used in turn

    // --- settings --------------------------------------------------------------------------------
    float maxTrackDisplacementPerSecond = 10.f;  // top flight speed
    float swarmMoveSpeed = 1.f;                  // speed of the wobble's noise walk
    float swarmMoveIntensity = 1.f;              // wobble amplitude

    // --- run-time --------------------------------------------------------------------------------
    float shootTimer = 0.f;
    int shooterIndex = 0;  // the barrel used last
    // Strength of wobble and rotors: 1 in flight, 0 parked; eased towards its target.
    float swarmRate = 1.f;
    float swarmRateTarget = 1.f;
    glm::vec2 swarmXDir{1.f, 0.f}, swarmYDir{1.f, 0.f}, swarmZDir{1.f, 0.f};
    glm::vec2 swarmXPos{0.f}, swarmYPos{0.f}, swarmZPos{0.f};

    // One sensing buffer for every drone: each search reads it completely before the next.
    static constexpr int kOverlapBufferSize = 100;
    static inline std::array<engine::Collider*, kOverlapBufferSize> overlapResults{};

    static constexpr float enemySensorRadius = 10.f;
    static constexpr float trackSpeed = 10.f;
    static constexpr float shootDelay = 0.5f;
    static constexpr float kBulletSpeed = 40.f;

    // --- targets -----------------------------------------------------------------------------
    // With a park target the drone flies there and settles; otherwise it follows its follow
    // target and fights. The attack target is the drone's own choice.
    engine::Transform* ParkTarget() const { return parkTarget_.get(); }
    void SetParkTarget(engine::Transform* target) { parkTarget_ = target; }
    engine::Transform* FollowTarget() const { return followTarget_.get(); }
    void SetFollowTarget(engine::Transform* target) { followTarget_ = target; }
    engine::Transform* AttackTarget() const { return attackTarget_.get(); }
    void SetAttackTarget(engine::Transform* target) { attackTarget_ = target; }

    // --- steps, public so the tests can drive them one at a time ------------------------------
    // The nearest zombie's aim point within enemySensorRadius becomes the attack target (none
    // when nothing is in reach).
    void Sense();
    // One shot at the attack target from the next barrel.
    void Shoot();

    // Perlin noise of the wobble, in [0, 1].
    static float SwarmNoise(const glm::vec2& p);

    // --- engine hooks --------------------------------------------------------------------------
    void Start() override;
    void Update() override;

private:
    // One frame of flight towards `target`; returns the step taken.
    glm::vec3 Track(const glm::vec3& target, float dt);
    void FollowStep(float dt);
    void ParkStep(float dt);
    void ShootingStep(float dt);
    void SwarmStep(float dt);
    void RotorStep(float dt);

    engine::Ref<engine::Transform> parkTarget_;
    engine::Ref<engine::Transform> followTarget_;
    engine::Ref<engine::Transform> attackTarget_;
};
