#include "enemies/EnemyAnimationController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "enemies/EnemyController.h"

void EnemyAnimationController::Start() {
    SetBool(IsMirrorWalkParam, engine::Random::value() > 0.5f);
    const float offset = engine::Random::value();
    (void)offset;  // the walk phase, for the model's animator
    if (visualRoot && visualRoot->localScale().x > 0.001f) {
        speedMultiplier = 1.f / visualRoot->localScale().x;
    }
}

void EnemyAnimationController::PlayWalk() {
    attack_ = false;
    walk_ = true;
}

void EnemyAnimationController::PlayAttack() {
    walk_ = false;
    attack_ = true;
    attackClock_ = 0.f;
}

void EnemyAnimationController::PlayDeath() {
    StopAllAnimations();
    SetTrigger(DeathParam);
}

void EnemyAnimationController::PlayDance() {
    StopAllAnimations();
    SetTrigger(DanceParam);
}

void EnemyAnimationController::StopWalk() { walk_ = false; }

void EnemyAnimationController::StopAttack() { attack_ = false; }

void EnemyAnimationController::StopAllAnimations() {
    walk_ = false;
    attack_ = false;
}

void EnemyAnimationController::Hit() {
    if (EnemyController* enemy = enemyController.get()) enemy->Hit();
}

void EnemyAnimationController::OnAnimationEvent(std::string_view name) {
    if (name == "Hit") Hit();
}

// The attack cycle on a timer: the clip's "Hit" at hitEventTime of every cycle.
void EnemyAnimationController::Update() {
    if (!attack_ || attackClipLength <= 0.f) return;
    const float hitAt = hitEventTime * attackClipLength;
    const float before = attackClock_;
    attackClock_ += engine::Time::deltaTime();
    if (before < hitAt && attackClock_ >= hitAt) Hit();
    if (attackClock_ >= attackClipLength) attackClock_ -= attackClipLength;
}

void EnemyAnimationController::SetBool(const char* /*name*/, bool /*value*/) {}

void EnemyAnimationController::SetTrigger(const char* /*name*/) {}
