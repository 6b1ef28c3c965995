// The coin drone of a base. It sleeps on its pad until a character stands there; then, for the
// length of its battery, it flies from coin to coin, pulls in every coin lying around the one
// it flew to and books each, and when the battery is empty it flies home, lands and sleeps
// again. Its behaviour runs on a KorvelStateMachine (Intro, Standby, Takeoff, GotoCoin,
// GotoBase, Land) whose long steps are routines.
//
// The root travels in the ground plane (y = 0); the flight height is verticalRoot's. Below it,
// rotateYRoot turns to face each flight leg and rotateXRoot tilts with speed and acceleration.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "toolkit/fsm/KorvelStateMachine.h"

class CoinDroneBase;
class CoinHandler;

class CoinDrone : public engine::Component {
    LW_COMPONENT(CoinDrone)
public:
    enum class States { Intro = 0, Standby = 1, Takeoff = 2, GotoCoin = 3, GotoBase = 4, Land = 5 };
    static constexpr int kStateCount = 6;

    // The machine's actions are bound to their drone, so a copied drone (a level copied from
    // its template) starts with an empty machine and builds its own at Start.
    struct Machine : KorvelStateMachine<States> {
        Machine() : KorvelStateMachine<States>(kStateCount) {}
        Machine(const Machine&) : KorvelStateMachine<States>(kStateCount) {}
        Machine& operator=(const Machine&) = delete;
    };

    // --- settings ---------------------------------------------------------------------------
    engine::Ref<engine::Transform> verticalRoot;
    engine::Ref<engine::Transform> rotateYRoot;
    engine::Ref<engine::Transform> rotateXRoot;
    // The rotors, each spun about its local up axis.
    std::vector<engine::Ref<engine::Transform>> blades;
    engine::Ref<engine::Transform> coinMovePoint;
    engine::Ref<CoinDroneBase> droneBase;
    engine::Ref<engine::MeshRenderer> baseRenderer;  // the body
    // The eye parts. Our renderer has no textures, so the eyes' "texture" offset and scale
    // (below) drive the eye parts' height and glow instead.
    std::vector<engine::Ref<engine::MeshRenderer>> eyeRenderers;
    engine::Color eyesOpenColor{0.35f, 0.95f, 1.f, 1.f};
    engine::Color eyesShutColor{0.08f, 0.18f, 0.25f, 1.f};
    engine::Ref<engine::ParticleSystem> sleepParticles;
    float maxAccelRotationAngle = 30.f;        // tilt in degrees at full acceleration
    float maxSpeedRotation = 2.f;              // speed reading at which the speed tilt is full
    float maxSpeedRotationAngle = 15.f;        // tilt in degrees at full speed
    float batteryMaxTime = 90.f;               // seconds of flight per wake-up
    float minTiling = 1.f, maxTiling = 3.44f;  // vertical scale of the eyes open and shut
    float minOffset = 0.f, maxOffset = -1.2f;  // vertical offset of the eyes open and shut

    // --- run-time ---------------------------------------------------------------------------
    float rotateXTargetAngle = 0.f;
    engine::Ref<CoinHandler> targetedCoin;
    float bladeSpinSpeed = 0.f;  // turns per second
    float bladeSpinSpeedTarget = 0.f;
    double currencyAmountPerCoin = 0.0;
    float batteryTimer = 0.f;
    bool isLowBattery = false;  // flight time is over (or the pad was destroyed)
    States currentState = States::Intro;
    Machine korvelStateMachine;
    bool isWakeUp = false;  // a wake-up is pending
    // The eyes' texture transform: offset and scale, (0, lerp(min, max, shut)).
    glm::vec2 eyesTextureOffset{0.f, 0.f};
    glm::vec2 eyesTextureScale{1.f, 1.f};
    bool isFlying = false;
    std::array<float, 5> prevDisplacements{};
    std::array<float, 5> prevSpeeds{};
    float rotateXAngle = 0.f;

    static constexpr float droneTakeoffHeight = 5.f;
    static constexpr float droneMoveSpeed = 10.f;  // units per second
    static constexpr float bladeSpinSpeedMax = 10.f;
    static constexpr float maxAccelRotation = 2.f;
    static constexpr float kTurnTime = 0.25f;  // turning to face a leg
    static constexpr float kLiftTime = 0.5f;   // take-off and landing
    static constexpr float kEyesTime = 0.5f;
    static constexpr float kLegSettleTime = 0.2f;  // the tilt settles after a leg's move
    static constexpr float kIdleSearchInterval = 1.f;

    // --- properties -------------------------------------------------------------------------
    engine::Transform* CoinMovePoint() const { return coinMovePoint.get(); }
    States CurrentState() const { return currentState; }
    // Stores the state and asks the machine for it (the switch happens at the next tick).
    void SetCurrentState(States state);
    float avgDisplacement() const { return Average(prevDisplacements); }
    float avgSpeed() const { return Average(prevSpeeds); }

    // --- operations -------------------------------------------------------------------------
    // The pad, while a character stands on it: wakes a sleeping drone (only in Standby, once per
    // sleep): starts the read-out's countdown and buzzes.
    void WakeUp();
    // The pad's building was destroyed: the drone goes home after the coin run it is on.
    void ForceLowBattery();
    // Books one gathered coin.
    void GatherCoin();
    // Eyes shut (isDim) or open, at once or over kEyesTime.
    void SwitchEyes(bool isDim, bool isInstant);
    // Pushes into a five-slot history the drone's way: slots 1, 2 and 3 move down to 0, 1 and
    // 2 and the value goes into slot 4 (slot 3 is never written).
    static void PushHistory(std::array<float, 5>& history, float value);
    // A flight leg begins here: both histories cleared, the previous speed 0.
    void BeginLeg();
    // One frame of a flight leg along `direction`: the advance since the last frame gives the
    // speed reading, and speed and its change give the tilt target.
    void UpdateTiltTarget(const glm::vec3& direction);

    // --- hooks ------------------------------------------------------------------------------
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildStateMachine();
    void IntroStart();
    void IntroLoop() {}
    void IntroEnd();
    void StandbyStart();
    void StandbyLoop();
    void StandbyEnd();
    void TakeoffStart();
    void TakeoffLoop() {}
    void TakeoffEnd() {}
    void GotoCoinStart();
    void GotoCoinLoop() {}
    void GotoCoinEnd() {}
    void GotoBaseStart();
    void GotoBaseLoop() {}
    void GotoBaseEnd() {}
    void LandStart();
    void LandLoop() {}
    void LandEnd() {}

    engine::Routine BatteryRoutine();
    engine::Routine TakeoffRoutine();
    engine::Routine CoinHuntRoutine();
    engine::Routine GatheringRoutine();
    engine::Routine ReturnRoutine();
    engine::Routine LandingRoutine();
    // Turns rotateYRoot to face `direction` and slides the root to `target` (ground plane),
    // updating the tilt each frame until the move has settled.
    engine::Routine FlyLegRoutine(glm::vec3 target);

    void FindCoin();
    void ApplyEyes(float shut);
    engine::Transform* LandPointOf() const;
    static float Average(const std::array<float, 5>& history);

    // The drone whose battery the read-out shows: the last one woken.
    static inline engine::Ref<CoinDrone> countdownOwner_;

    engine::TweenHandle eyesTween_;
    engine::TweenHandle moveTween_;
    std::vector<glm::vec3> eyesOpenScale_;  // taken from the eye parts on first use
    glm::vec3 prevPosition_{0.f};
    float prevSpeed_ = 0.f;
};
