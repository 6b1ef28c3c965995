/*
 * Turns a zombie's walk, attack, death and dance orders into animator parameters and passes attack
 * hits to its EnemyController. The Play and Stop methods go through SetFlags, which remembers the
 * walk and attack flags even without an animator. Hits arrive by one of two paths: the clip's
 * event through OnAnimationEvent, or TickAttackTimer when there is no animator.
 */
#include "enemies/EnemyAnimationController.h"

#include "enemies/EnemyController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {
using engine::Animator;
const int WalkHash = Animator::StringToHash(EnemyAnimationController::WalkParam);
const int AttackHash = Animator::StringToHash(EnemyAnimationController::AttackParam);
const int DeathHash = Animator::StringToHash(EnemyAnimationController::DeathParam);
const int DanceHash = Animator::StringToHash(EnemyAnimationController::DanceParam);
const int WalkOffsetHash = Animator::StringToHash(EnemyAnimationController::WalkOffsetParam);
const int IsMirrorWalkHash = Animator::StringToHash(EnemyAnimationController::IsMirrorWalkParam);
const int RunSpeedHash = Animator::StringToHash(EnemyAnimationController::RunSpeedParam);
}  // namespace

std::shared_ptr<const engine::AnimatorController> EnemyAnimationController::ZombieController(
    float attackLength, float hitTime) {
    using engine::AnimationClip;
    using engine::AnimatorParameterType;
    using engine::AnimatorState;
    using engine::AnimatorTransition;
    auto c = std::make_shared<engine::AnimatorController>("Zombie");
    c->AddParameter(WalkParam, AnimatorParameterType::Bool);
    c->AddParameter(AttackParam, AnimatorParameterType::Bool);
    c->AddParameter(DeathParam, AnimatorParameterType::Trigger);
    c->AddParameter(DanceParam, AnimatorParameterType::Trigger);
    c->AddParameter(WalkOffsetParam, AnimatorParameterType::Float);
    c->AddParameter(IsMirrorWalkParam, AnimatorParameterType::Bool);
    c->AddParameter(RunSpeedParam, AnimatorParameterType::Float, 1.f);
    c->AddState(AnimatorState("Idle", AnimationClip("ZombieIdle", 1.5f, true)));
    c->AddState(AnimatorState("Walk", AnimationClip("ZombieWalk", 0.9f, true))
                    .SpeedBy(RunSpeedParam)
                    .CycleOffsetBy(WalkOffsetParam)
                    .MirrorBy(IsMirrorWalkParam));
    // The clip loops, so a lasting attack raises the event once per cycle.
    AnimationClip attack("ZombieAttack", attackLength, true);
    attack.AddEvent("Hit", hitTime);
    c->AddState(AnimatorState("Attack", attack));
    c->AddState(AnimatorState("Death", AnimationClip("ZombieDeath", 1.2f, false)));
    c->AddState(AnimatorState("Dance", AnimationClip("ZombieDance", 1.f, true)));
    c->SetEntryState("Idle");
    // Death and Dance can be entered from any state and have no transitions of their own leading
    // out, so the walk and attack flags do not end them.
    c->AddAnyStateTransition(AnimatorTransition::To("Death").If(DeathParam));
    c->AddAnyStateTransition(AnimatorTransition::To("Dance").If(DanceParam));
    c->AddTransition("Idle", AnimatorTransition::To("Walk").If(WalkParam).Blend(0.1f));
    c->AddTransition("Idle", AnimatorTransition::To("Attack").If(AttackParam).Blend(0.1f));
    // PlayAttack clears walk and sets attack, which satisfies this transition and the one to Idle
    // below; the attack one is listed first.
    c->AddTransition("Walk", AnimatorTransition::To("Attack").If(AttackParam).Blend(0.1f));
    c->AddTransition("Walk", AnimatorTransition::To("Idle").IfNot(WalkParam).Blend(0.1f));
    c->AddTransition("Attack", AnimatorTransition::To("Walk").If(WalkParam).Blend(0.1f));
    c->AddTransition("Attack", AnimatorTransition::To("Idle").IfNot(AttackParam).Blend(0.1f));
    return c;
}

void EnemyAnimationController::Start() {
    if (Animator* a = animator.get()) {
        // A random phase and an even chance of mirroring keep a crowd from walking in step.
        a->SetFloat(WalkOffsetHash, engine::Random::value());
        a->SetBool(IsMirrorWalkHash, engine::Random::value() > 0.5f);
    }
    // A model scaled to 2 walks at half speed, as its steps are twice as long. A scale near zero
    // or below keeps the preset multiplier and avoids the division.
    if (visualRoot && visualRoot->localScale().x > 0.001f) {
        speedMultiplier = 1.f / visualRoot->localScale().x;
    }
    if (Animator* a = animator.get()) a->SetFloat(RunSpeedHash, speedMultiplier);
}

void EnemyAnimationController::SetFlags(bool walk, bool attack) {
    walk_ = walk;
    attack_ = attack;
    if (Animator* a = animator.get()) {
        a->SetBool(WalkHash, walk);
        a->SetBool(AttackHash, attack);
    }
}

void EnemyAnimationController::PlayWalk() {
    SetFlags(true, false);
}

void EnemyAnimationController::PlayAttack() {
    SetFlags(false, true);
    // Restarts the timer cycle, so the first blow comes a full wind-up after the order.
    attackClock_ = 0.f;
}

void EnemyAnimationController::PlayDeath() {
    // Clears both flags before the trigger, which also stops the timer attack of a zombie without
    // an animator.
    StopAllAnimations();
    if (Animator* a = animator.get()) a->SetTrigger(DeathHash);
}

void EnemyAnimationController::PlayDance() {
    StopAllAnimations();
    if (Animator* a = animator.get()) a->SetTrigger(DanceHash);
}

void EnemyAnimationController::StopWalk() {
    SetFlags(false, attack_);
}

void EnemyAnimationController::StopAttack() {
    SetFlags(walk_, false);
}

void EnemyAnimationController::StopAllAnimations() {
    SetFlags(false, false);
}

void EnemyAnimationController::Hit() {
    if (EnemyController* enemy = enemyController.get()) enemy->Hit();
}

void EnemyAnimationController::OnAnimationEvent(std::string_view name) {
    if (name == "Hit") Hit();
}

void EnemyAnimationController::TickAttackTimer() {
    if (animator || !attack_ || attackClipLength <= 0.f) return;
    // With the defaults, 0.5 of 1.2 seconds puts the blow at 0.6.
    const float hitAt = hitEventTime * attackClipLength;
    const float before = attackClock_;
    attackClock_ += engine::Time::deltaTime();
    // Fires only in the frame that crosses the mark: from 0.59 to 0.61 it hits, and the next frame
    // starts past 0.6 and does not.
    if (before < hitAt && attackClock_ >= hitAt) Hit();
    // Subtracting keeps the remainder, 1.21 becoming 0.01, so the rhythm does not drift with the
    // frame rate.
    if (attackClock_ >= attackClipLength) attackClock_ -= attackClipLength;
}
