// Drives the zombie model's animator: walk, attack, death and dance, a random phase and
// mirror of the walk, and a slower walk for bigger zombies. It forwards the attack clip's
// "Hit" event to its zombie.
#pragma once

#include <memory>

#include "engine/scene/World.h"

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine
class EnemyController;

class EnemyAnimationController : public engine::Component {
    LW_COMPONENT(EnemyAnimationController)
public:
    // Animator parameters.
    static constexpr const char* WalkParam = "Walk";
    static constexpr const char* AttackParam = "Attack";
    static constexpr const char* DeathParam = "Death";
    static constexpr const char* DanceParam = "Dance";
    static constexpr const char* WalkOffsetParam = "WalkOffset";
    static constexpr const char* IsMirrorWalkParam = "IsMirrorWalk";
    static constexpr const char* RunSpeedParam = "RunSpeed";

    engine::Ref<engine::Animator> animator;
    engine::Ref<EnemyController> enemyController;
    engine::Ref<engine::Transform> visualRoot;
    float speedMultiplier = 1.f;
    // The attack clip: its length in seconds and the normalised time of its "Hit" event.
    // A zombie without an animator runs the cycle on a timer with these values.
    float attackClipLength = 1.2f;
    float hitEventTime = 0.5f;

    void PlayWalk();
    void PlayAttack();
    void PlayDeath();
    void PlayDance();
    void StopWalk();
    void StopAttack();
    void StopAllAnimations();
    // The attack clip's "Hit" event.
    void Hit();

    // One frame of the attack cycle for a zombie without an animator: "Hit" at hitEventTime
    // of every cycle. Nothing with an animator (its clip's event gives the blow) or outside an
    // attack. The zombie calls it from its own Update while it attacks, so a crowd of zombies
    // with animators has no second component to visit every frame.
    void TickAttackTimer();

    void Start() override;
    void OnAnimationEvent(std::string_view name) override;

    // The zombie model's controller: idle, walk, attack (with "Hit"), death and dance,
    // shared by every zombie.
    static std::shared_ptr<const engine::AnimatorController> ZombieController(
        float attackClipLength = 1.2f, float hitEventTime = 0.5f);

    // What the model was last told (read-outs and tests).
    bool isWalking() const { return walk_; }
    bool isAttacking() const { return attack_; }

private:
    void SetFlags(bool walk, bool attack);

    bool walk_ = false;
    bool attack_ = false;
    float attackClock_ = 0.f;  // seconds into the attack cycle (timer mode)
};
