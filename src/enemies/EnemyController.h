// The zombie. Made by the nest from a template, it waits in Intro until play begins, runs
// straight at the player, beats on the wall of the player's base until it falls, kills the
// player with one blow, and dies when shots take its health; then it drops its coins and is
// removed five seconds later. At game over it dances; at level completion it falls.
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "game/SharedTypes.h"
#include "toolkit/fsm/KorvelStateMachine.h"

namespace engine {
class Canvas;
class Collider;
class Image;
class Rigidbody;
}  // namespace engine
class EnemyAnimationController;
class EnemyForest;
class WallController;
class CharacterHandler;

// What a zombie is attacking.
enum class Target { None = 0, Player = 1, Wall = 2 };
const char* ToString(Target v);

class EnemyController : public engine::Component {
    LW_COMPONENT(EnemyController)
public:
    enum class States { Intro = 0, Run = 1, Attack = 2, Die = 3, Win = 4 };

    // --- what every frame's Update reads, first: beside the component's own fields, so a
    // crowd's walk reads one line of each zombie past them --------------------------------
    float moveSpeed = 5.f;  // a setting (the template's value)
    float maxSpeed = 0.f;
    States currentState = States::Intro;
    bool isSpeedIncreaseable = false;
    KorvelStateMachine<States> korvelStateMachine;

    // --- settings (the template's values) ------------------------------------------------
    float maxHealth = 5.f;
    engine::AnimationCurve enemyDamageCurve;  // damage of one blow by level number
    engine::Ref<EnemyAnimationController> animationController;
    EnemyType enemyType = EnemyType::None;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> healthImage;
    engine::Ref<engine::Collider> sensorCollider;
    engine::Ref<engine::Collider> physicsCollider;
    engine::Ref<engine::Transform> shootTargetPoint;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> rotationRoot;
    engine::Ref<engine::Transform> hand;

    // --- run-time -------------------------------------------------------------------------
    Target currTarget = Target::None;
    float enemyDamage = 0.f;
    engine::Ref<WallController> currWall;
    engine::Ref<EnemyForest> forest;
    // Raised once, when the zombie starts dying (before the nest is told).
    engine::Event<> OnEnemyDie{"OnEnemyDie"};
    float currentHealth = 0.f;
    bool canGiveCoin = true;
    float deathCounter = 0.f;
    float deathTime = 5.f;
    bool isDeathTimerGoing = false;
    bool canDropCoin = true;

    EnemyController() = default;
    EnemyController(const EnemyController& other);

    // --- properties -------------------------------------------------------------------------
    CharacterHandler* player() const;
    engine::Transform* ShootTargetPoint() const { return shootTargetPoint.get(); }
    EnemyType Type() const { return enemyType; }
    States CurrentState() const { return currentState; }
    // Stores the state and asks the machine for it (the switch happens at the next tick).
    void SetCurrentState(States state);

    // --- operations -------------------------------------------------------------------------
    // A shot: health falls by damage, the bar shows; at 0 or below the zombie dies.
    void GetHit(float damage);
    // Dies at the next tick; with false its coins are credited at once instead of dropped.
    void Die(bool canDropCoin);
    // One blow on the current target (the attack animation's "Hit").
    void Hit();
    void SetForest(EnemyForest* forest);
    void SetSpeedIncreaseable();
    // A nuke-wave zombie: no coins, fixed speed.
    void SetNukeSettings(float speed);
    // One step of the speed increase without its conditions.
    void IncreaseSpeed();

    // --- hooks -------------------------------------------------------------------------------
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Number of coins a zombie of that type is worth.
    static int CoinCount(EnemyType type);

private:
    void BuildStateMachine();
    void IntroStart();
    void IntroLoop();
    void IntroEnd() {}
    void RunStart();
    void RunLoop();
    void RunEnd();
    void AttackStart();
    void AttackLoop() {}
    void AttackEnd();
    void DieStart();
    void DieLoop();
    void DieEnd() {}
    void WinStart();
    void WinLoop() {}
    void WinEnd() {}

    void RunHandleVelocity();
    void DropCoin();
    void CleanSelf();
    void OnCurrentWallDestroyed();
    void SetCanvasVisible(bool visible);
    engine::Routine DanceRoutine();

    // Both of the zombie's colliders (its sensor and its body) report contacts, so the
    // contacts are counted: a target is left only when the last contact with it ends.
    int playerContacts_ = 0;
    int wallContacts_ = 0;
    engine::Subscription wallDestroyedSub_;
};
