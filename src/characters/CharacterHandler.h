// The one controller of every walking character: the player (steered by the joystick) and the
// bought helpers (carriers and shooters). One physics body with a trigger tagged "Character",
// a visual root that turns towards the way it runs, an animation front, a carried pile and,
// for the player, a ring of war drones. Behaviour runs through a seven-state machine.
//
// The player is reached by other code through CharacterHandler::Player() until the session
// holds a reference to it.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/SharedTypes.h"
#include "toolkit/fsm/KorvelStateMachine.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

class AmmoFactory;
class BaseController;
class BaseStackItem;
class BaseTurret;
class CharacterAnimationController;
class CharacterWarDronePositioning;
class StackController;
class WarDrone;
class WarDroneBase;

class CharacterHandler : public engine::Component {
    LW_COMPONENT(CharacterHandler)
    enum class States { Intro = 0, Idle = 1, Run = 2, UseGun = 3, RunAway = 4, Die = 5, Win = 6 };
    static constexpr int kStateCount = 7;

    // --- settings (scene or helper template) ---------------------------------------------------
    ::CharacterType characterType = ::CharacterType::ShooterAI;
    float stackTimeInterval = 0.5f;  // seconds between two exchanges at a factory or turret
    engine::Ref<engine::Transform> aiMidPoint;
    int aiStackLimit = 3;
    engine::Ref<engine::Transform> paymentStartPoint;
    engine::Ref<CharacterAnimationController> animationController;
    engine::Ref<engine::Transform> rotationRoot;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<StackController> stackController;
    engine::Ref<CharacterWarDronePositioning> dronePositioning;
    float characterSpeedDampingDuration = 1.f;

    // --- run-time ------------------------------------------------------------------------------
    std::vector<engine::Ref<WarDrone>> warDrones;
    engine::Ref<BaseController> currentBase;
    engine::Ref<BaseTurret> controlledTurret;
    StackType currentStackType = StackType::None;
    double currencyAmountPerCoin = 0.0;
    float characterSpeedDamping = 0.f;
    float characterSpeedDampingTimer = 0.f;
    float stackTimeCounter = 0.f;
    bool isPlayerMountAnimation = false;
    bool isPlayerRunningAway = false;
    bool isAIRunning = false;
    bool isAIFirstSpawn = true;
    bool isPlayerTouchedEnemy = false;
    bool isMovable = true;
    bool isNukeTriggered = false;
    engine::Ref<AmmoFactory> carrierFactoryTarget;
    engine::Ref<BaseController> baseController;
    States currentState = States::Intro;

    // Tunables of the contact slow-down and the turning.
    static constexpr float kEnemyContactDamping = 5.f;
    static constexpr float kEnemyContactRunSpeed = 0.8f;
    static constexpr float characterRotationSpeed = 20.f;
    static constexpr float kHelperSpeed = 3.f;
    static constexpr float kRunPointTolerance = 0.2f;
    static constexpr float kDeathToGameOverSeconds = 0.3f;
    static constexpr float kHelperDestroySeconds = 2.5f;
    static constexpr float kExchangeAllowance = 1e-4f;

    // --- derived -------------------------------------------------------------------------------
    int stackLimit() const;
    double characterMovementSpeed() const;
    float CharacterSpeed() const { return static_cast<float>(characterMovementSpeed()); }
    bool isPlayerSafe() const;
    BaseController* CurrentBase() const;
    ::CharacterType CharacterType() const { return characterType; }
    States CurrentState() const { return currentState; }
    // Records the request; the machine switches at its next run.
    void SetCurrentState(States state);
    // The state the machine is running now (currentState is the last one asked for).
    States RunningState() const { return static_cast<States>(machine_.m.LastStateNo()); }

    // The scene's player character, or none.
    static CharacterHandler* Player();

    // --- operations ----------------------------------------------------------------------------
    void OnTurretBoard(BaseTurret* turret);
    void TakeDamage();
    void SetNukeTriggered();
    void InstantiatePaymentCoin(const glm::vec3& deliveryPos);
    void AddDrone(WarDrone* drone);
    void UpdateDronePositioning(bool forceUnsafe);
    int GetStackCount() const;
    void AddStack(BaseStackItem* stack, StackType stackType);
    void TakeFromStack(BaseTurret* turret);
    void TakeFromStack(WarDroneBase* droneBase);
    bool IsCharacterMounting() const { return isPlayerMountAnimation; }
    void SetMovable(bool movable) { isMovable = movable; }
    void OnBaseRepaired() { UpdateDronePositioning(false); }

    // Helpers (carrier routines): targets, death, one frame of running towards a point.
    void SetAITargets(engine::Transform* midPoint, AmmoFactory* ammoFactory, BaseController* base);
    void DieAI() { SetCurrentState(States::Die); }
    void RunToPoint(const glm::vec3& currentTarget);
    // Carriers' two walks, started from the running state. To the factory: through the mid
    // point (except on the first trip), to the factory's stop point, then 1 s of loading. To
    // a turret: through the mid point to the stop point of the base's turret with the least
    // ammunition, then 0.5 s of unloading. Each ends by asking for Idle; a carrier that stops
    // running meanwhile (death, the level's end) ends its walk where it is.
    engine::Routine AIMoveToFactory();
    engine::Routine AIMoveToTurret();
    static constexpr float kAIFactoryWaitSeconds = 1.f;
    static constexpr float kAITurretWaitSeconds = 0.5f;

    // Wall callbacks of the current base.
    void OnWallHit(float ratio);
    void OnCurrentWallDestroyed();

    // The creation step (also run by pay areas right after creating a helper).
    void Initialize();

    // --- state actions -------------------------------------------------------------------------
    void IntroStart();
    void IntroLoop();
    void IntroEnd() {}
    void IdleStart();
    void IdleLoop();
    void IdleEnd() {}
    void RunStart();
    void RunLoop();
    void RunEnd() {}
    void UseGunStart();
    void UseGunLoop();
    void UseGunEnd();
    void RunAwayStart();
    void RunAwayLoop() {}
    void RunAwayEnd() {}
    void DieStart();
    void DieLoop() {}
    void DieEnd() {}
    void WinStart();
    void WinLoop() {}
    void WinEnd() {}

    // --- engine hooks --------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Thresholds of the dismount swipe (centimetres of total drag since touch-down).
    static constexpr float kDismountDragDownCm = 1.2f;
    static constexpr float kDismountDriftCm = 0.5f;

private:
    // A copy of a character builds its own machine: the states' actions point at their owner.
    struct Machine {
        KorvelStateMachine<States> m;
        Machine() = default;
        Machine(const Machine&) {}
        Machine& operator=(const Machine&) { return *this; }
    };
    Machine machine_;

    void BuildMachine();
    bool IsPlayer() const { return characterType == ::CharacterType::Player; }
    bool IsShooter() const { return characterType == ::CharacterType::ShooterAI; }
    bool IsCarrier() const { return characterType == ::CharacterType::CarrierAI; }

    void VelocityStep();
    void RotationStep();
    void SetVelocityKeepingVertical(float x, float z);
    void SetRunSpeed(float speed);
    // Drops the horizontal velocity (the vertical one is the physics' own).
    void StopBody();
    // Coins credited for one picked-up coin, from the income upgrade's power now.
    double IncomePerCoin() const;
    // The base whose wall the player listens to: the current one, or in the field the last.
    engine::Ref<BaseController> FallenBase() const;
    void EnemyContact();
    // True when the interval elapsed this step (the counter is then reset).
    bool TickExchange();
    void StayAtFactory(engine::Collider& other);
    void StayAtTurret(const engine::Ref<BaseTurret>& turret);
    void TakeFromStackRef(const engine::Ref<BaseTurret>& turret);
    void Dismount();
    void EnterBase(const engine::Ref<BaseController>& base);
    void MoveWallSubscriptions(const engine::Ref<BaseController>& to);
    void ClearStack();
    // The carrier's choice of a walk, each running frame.
    void CarrierDecision();
    // A carrier's walk may go on: it is still running (no death or win asked for) and movable.
    bool CarrierWalkGoesOn() const;
    void CarrierStop();

    engine::Routine StartStatusRoutine();
    engine::Routine RunAwayRoutine();
    engine::Routine DeathRoutine();

    engine::Subscription wallHitSub_;
    engine::Subscription wallDestroyedSub_;
    engine::Ref<BaseController> subscribedBase_;
    engine::TweenHandle mountTween_;
    engine::TweenHandle dismountMove_;
    engine::Ref<BaseTurret> aiTargetTurret_;  // the turret of the walk under way
    bool aiMissingFactoryLogged_ = false;
    bool initialized_ = false;
};
