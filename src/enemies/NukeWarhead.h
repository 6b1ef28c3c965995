// The missile of the nuclear strike. It sits hidden on its launcher until LaunchNuke; then,
// each frame, it spins about its nose, turns towards its target, moves along its nose, and
// ends its flight (hides, raises OnTargetHit) within a unit of the target or below the ground.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

class NukeWarhead : public engine::Component {
    LW_COMPONENT(NukeWarhead)

    // --- scene settings -------------------------------------------------------------------
    engine::Ref<engine::Transform> rotationRootZ;     // spins about its forward axis in flight
    engine::Ref<engine::Transform> warheadCamTarget;  // followed by the warhead camera
    engine::Ref<engine::GameObject> nukeVisual;       // shown exactly while in flight
    float rotateSpeed = 2.f;                          // turns per second
    float aimSpeed = 2.f;                             // steering rate: the lerp factor per second
    float moveSpeed = 2.f;                            // units per second

    // --- run-time -------------------------------------------------------------------------
    engine::Ref<engine::Transform> launchTarget;
    engine::Event<> OnTargetHit{"OnTargetHit"};

    // The flight ends this close to the target (squared distance) or below this height.
    static constexpr float kArrivalSqrDistance = 1.f;
    static constexpr float kGroundHeight = 0.f;
    // The warhead camera's target swings its yaw back to 0 after the impact over this time.
    static constexpr float kCamTargetTurnSeconds = 1.75f;

    bool IsFlying() const;
    // Remembers the target and shows the missile, which starts to fly at the next frame.
    // A null target is refused with a logged error.
    void LaunchNuke(engine::Transform* target);

    // One frame of flight of `deltaTime` seconds; true when the flight ended in it.
    bool FlightStep(float deltaTime);

    void Start() override;
    void Update() override;

private:
    void EndFlight();
};
