/*
 * Runs a wall's life from hits through its fall to its healing and rebuilding. Hits lower
 * currHealth until Fall switches off damage and colliders, leaves the WallManager and hides the
 * visual after a delay. Repair steps raise the health again, and when it is full while the visual
 * is hidden, Repair puts everything back. Fall and Repair share one coroutine handle, so the later
 * call cancels the pending change of the earlier one. Update follows upgrades of the maximum and
 * keeps the repair sign current.
 */
#include "bases/WallController.h"

#include <algorithm>

#include "bases/BaseController.h"
#include "bases/BaseLinks.h"
#include "bases/WallManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/audio/HapticManager.h"
#include "game/audio/SoundManager.h"
#include "hud/UIBaseWallHealth.h"
#include "toolkit/wait/Wait.h"

engine::AnimationCurve WallController::DefaultKnockbackCurve() {
    return engine::AnimationCurve{
        {0.f, 0.f, 0.f, 0.f}, {0.35f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}};
}

float WallController::Health() const {
    return BaseLinks::WallHealthPower();
}

bool WallController::IsTutorialWallGuarded() {
    return BaseLinks::IsTutorialWallGuarded();
}

bool WallController::IsLastBase() const {
    const BaseController* base = baseController.get();
    return base && base->IsLastBase();
}

float WallController::CalculateHealthRatio() const {
    const float max = Health();
    return max > 0.f ? currHealth / max : 0.f;
}

// The rest position must be read here, before a hit can shift the visual. Equal previousHealth and
// currHealth keep the first Update from taking the starting maximum for an upgrade.
void WallController::Awake() {
    if (WallManager* manager = WallManager::Instance()) manager->AddWall(this);
    if (!baseController) baseController = gameObject()->GetComponentInParent<BaseController>(true);
    currHealth = Health();
    previousHealth = currHealth;
    if (engine::Transform* v = wallVisual.get()) restLocalPosition_ = v->localPosition();
}

void WallController::Update() {
    const float max = Health();
    if (max != previousHealth) {
        // An upgrade was bought: the gain is added, the damage taken stays.
        currHealth += max - previousHealth;
        previousHealth = max;
        OnWallHit.Invoke(CalculateHealthRatio());
    }
    const BaseController* base = baseController.get();
    // Once the base is destroyed the sign is left alone, so the zero alpha set by Fall or
    // DisableWall lasts.
    if (!base || !base->IsDestroyed()) {
        SetSignAlpha(BaseLinks::IsAnyWaveAlive() ? BusySignAlpha : 1.f);
        if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(CalculateHealthRatio());
    }
}

void WallController::TakeDamage(float damageAmount) {
    // False from the fall until the rebuilt visual is back, which also keeps Fall from running
    // twice.
    if (!canDamageTake) return;

    if (engine::Transform* v = wallVisual.get()) {
        // Each hit shakes from the rest position, so a crowd of hits cannot walk the wall away.
        shakeTween_.Kill(false);
        v->SetLocalPosition(restLocalPosition_);
        shakeTween_ =
            engine::Tween::Move(v, glm::vec3(0.f, 0.f, -knockbackStrength), KnockbackDuration)
                .SetRelative()
                .SetEase(knockbackCurve);
    }

    currHealth -= damageAmount;
    // With 5 health left, a hit of 20 gives -15, which is raised to 1, so the check below does not
    // reach Fall.
    if (IsTutorialWallGuarded()) currHealth = std::max(currHealth, 1.f);
    OnWallHit.Invoke(CalculateHealthRatio());
    SoundManager::PlaySound(Sounds::WallHit);

    if (currHealth <= 0.f) Fall();
}

void WallController::Fall() {
    canDamageTake = false;
    if (engine::Collider* c = sensor.get()) c->SetEnabled(false);
    if (engine::Collider* c = bound.get()) c->SetEnabled(false);

    // Listeners run while this wall is still registered in the WallManager.
    OnDestroyed.Invoke();
    if (WallManager* manager = WallManager::Instance()) manager->RemoveWall(this);

    const bool last = IsLastBase();
    if (!last) {
        // The callback captures nothing, so it does not depend on this wall still existing after
        // the delay.
        Wait::JustWait(KillEnemiesDelay).OnComplete([] { BaseLinks::KillAllEnemies(); });
    }

    if (engine::ParticleSystem* p = destroyParticle.get()) p->Play();
    if (visualRoutine_) StopCoroutine(visualRoutine_);
    visualRoutine_ = StartCoroutine(ShowVisualAfter(FallDelay, false));

    HapticManager::WallDestroyHaptic();
    SoundManager::PlaySound(Sounds::WallFall);
    if (!last) SetSignAlpha(0.f);
}

engine::Routine WallController::ShowVisualAfter(float delay, bool shown) {
    co_await engine::WaitForSeconds(delay);
    // Cleared first, so that later calls do not try to stop a routine that has already done its
    // waiting.
    visualRoutine_ = {};
    SetVisualShown(shown);
    if (shown) canDamageTake = true;
}

void WallController::Repair() {
    if (engine::ParticleSystem* p = repairParticle.get()) p->Play();
    if (visualRoutine_) StopCoroutine(visualRoutine_);
    visualRoutine_ = StartCoroutine(ShowVisualAfter(FallDelay, true));

    // The wall blocks the way at once but takes hits only when ShowVisualAfter ends.
    if (engine::Collider* c = sensor.get()) c->SetEnabled(true);
    if (engine::Collider* c = bound.get()) c->SetEnabled(true);
    if (UIBaseWallHealth* bar = UIBaseWallHealth::Instance()) bar->FillWallHealthBar(1.f, baseType);
    currHealth = Health();
    // Standing again: back in the list of standing walls.
    if (WallManager* manager = WallManager::Instance()) manager->AddWall(this);
}

// Unlike Fall, this plays no effects and raises no event. A pending routine is stopped first, or
// it could show the wall again.
void WallController::DisableWall() {
    if (visualRoutine_) {
        StopCoroutine(visualRoutine_);
        visualRoutine_ = {};
    }
    SetVisualShown(false);
    canDamageTake = false;
    SetSignAlpha(0.f);
    if (engine::Collider* c = sensor.get()) c->SetEnabled(false);
    if (engine::Collider* c = bound.get()) c->SetEnabled(false);
    if (WallManager* manager = WallManager::Instance()) manager->RemoveWall(this);
}

// Steps are gathered until repairInterval is reached: at 0.02 s a step, the third one (0.06 s)
// triggers a tick.
void WallController::RepairCheck() {
    const BaseController* base = baseController.get();
    if (base && base->IsDestroyed()) return;
    repairCounter += engine::Time::fixedDeltaTime();
    if (repairCounter >= repairInterval) {
        RepairWallHealth();
        repairCounter = 0.f;
    }
}

void WallController::RepairWallHealth() {
    const float max = Health();
    // A full wall stops here, so the haptic and the rebuild below come once per healing.
    if (currHealth >= max) return;
    // With a maximum of 100 and a 0.02 s step, one tick adds 1.6.
    currHealth += engine::Time::fixedDeltaTime() * 0.8f * max;
    if (currHealth >= max) {
        currHealth = max;
        HapticManager::WallRepairCompleteHaptic();
        // A hidden visual marks a fallen wall; one that was merely damaged needs only its health
        // back.
        if (!IsVisualShown()) {
            Repair();
            if (IsLastBase()) BaseLinks::UpdatePlayerDronePositioning();
        }
    }
    if (UIBaseWallHealth* bar = UIBaseWallHealth::Instance()) {
        bar->FillWallHealthBar(CalculateHealthRatio(), baseType);
    }
}

void WallController::SetVisualShown(bool shown) {
    if (engine::Transform* v = wallVisual.get()) v->gameObject()->SetActive(shown);
}

bool WallController::IsVisualShown() const {
    const engine::Transform* v = wallVisual.get();
    // Without a visual, canDamageTake tells whether the wall stands.
    return v ? v->gameObject()->activeSelf() : canDamageTake;
}

void WallController::SetSignAlpha(float alpha) {
    if (engine::CanvasGroup* cg = repairWallCg.get()) cg->SetAlpha(alpha);
}
