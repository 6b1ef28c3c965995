/*
 * Swings a reminder badge in an endless routine until the object is disabled.
 * PlayReminderAnimation starts the routine at most once, guarded by playReminder, and the routine
 * keeps its current tweens in turn_ and rest_. OnDisable clears the flag, stops routine and
 * tweens, and straightens the badge, so a later start begins from rest.
 */
#include "economy/UpgradeReminderIndicator.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

engine::Transform* UpgradeReminderIndicator::Badge() const {
    if (engine::RectTransform* rt = reminderIndicator.get()) return rt->transform();
    return transform();
}

void UpgradeReminderIndicator::PlayReminderAnimation() {
    if (playReminder) return;
    // Returns before the flag is set, so a call made after activation can still start the swing.
    if (!gameObject()->activeInHierarchy()) return;  // a routine cannot run on it
    playReminder = true;
    remindSequence_ = StartCoroutine(RemindSequence());
}

engine::Routine UpgradeReminderIndicator::RemindSequence() {
    for (;;) {
        engine::Transform* badge = Badge();
        if (!badge) co_return;
        turn_ = engine::Tween::LocalRotate(badge, {0.f, 0.f, 30.f}, 0.1f);
        co_await engine::WaitForSeconds(0.1f);
        // Covers 60 degrees in 0.2 seconds, the same speed as the first 30 in 0.1. A full round
        // takes 1.3 seconds.
        turn_ = engine::Tween::LocalRotate(badge, {0.f, 0.f, -30.f}, 0.2f);
        co_await engine::WaitForSeconds(0.2f);
        // Back to rest while the (already full) scale tween keeps time for a second.
        turn_ = engine::Tween::LocalRotate(badge, {0.f, 0.f, 0.f}, 0.1f);
        rest_ = engine::Tween::Scale(badge, 1.f, 1.f);
        co_await engine::WaitForSeconds(1.f);
    }
}

void UpgradeReminderIndicator::StopSequence() {
    if (remindSequence_) StopCoroutine(remindSequence_);
    remindSequence_ = {};
    turn_.Kill();
    rest_.Kill();
}

void UpgradeReminderIndicator::OnDisable() {
    playReminder = false;
    StopSequence();
    // Comes after the tweens are killed, since a running one could turn the badge again.
    if (engine::Transform* badge = Badge()) badge->SetLocalEulerAngles(glm::vec3(0.f));
}
