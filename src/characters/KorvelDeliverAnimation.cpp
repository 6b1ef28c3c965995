/*
 * Sends the item to a world point that is fixed at the start. Both public entry points go through
 * Begin, which draws the arc, the swing and the duration once and hands them to Flight as values.
 * Flight moves the item with relative tweens whose offsets sum to the straight path, since up and
 * right are each added once and taken back once. The tween handles and the completion live in the
 * component, so KillRoutine and OnDisable can end a flight from outside.
 */
#include "characters/KorvelDeliverAnimation.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/audio/HapticManager.h"

void KorvelDeliverAnimation::DeliverAnimation(const glm::vec3& targetPosition,
                                              const glm::quat& targetRot,
                                              std::function<void()> onComplete,
                                              std::function<void()> onStart,
                                              bool canTriggerHaptic) {
    Begin(targetPosition, &targetRot, 1.f, std::move(onComplete), std::move(onStart),
          canTriggerHaptic);
}

void KorvelDeliverAnimation::EarnAnimation(const glm::vec3& targetPosition,
                                           std::function<void()> onComplete,
                                           std::function<void()> onStart) {
    // The null rotation switches the turn off, and the factor 0 cancels the sideways swing.
    Begin(targetPosition, nullptr, 0.f, std::move(onComplete), std::move(onStart), false);
}

void KorvelDeliverAnimation::Begin(const glm::vec3& targetPosition, const glm::quat* targetRot,
                                   float sideways, std::function<void()> onComplete,
                                   std::function<void()> onStart, bool canTriggerHaptic) {
    KillRoutine(false);
    // Runs before the position is read below, so an onStart that moves the item also moves the
    // start of the path.
    if (onStart) onStart();
    transform()->SetLocalScale(glm::vec3(1.f));
    const glm::vec3 d = targetPosition - transform()->position();
    const glm::vec3 worldUp(0.f, 1.f, 0.f);
    const glm::vec3 up =
        worldUp * engine::Random::Range(verticalScatterRange.x, verticalScatterRange.y);
    // Horizontal and at right angles to the path: d = (0, 0, 5) gives (-5, 0, 0), normalised to
    // (-1, 0, 0). A random factor of -0.5 then makes the swing (1.5, 0, 0).
    glm::vec3 side = glm::cross(d, worldUp);
    const float len = glm::length(side);
    // A target straight above, straight below or at the item itself gives a zero vector; it flies
    // without a swing instead of dividing by zero.
    side = len > 1e-6f ? side / len : glm::vec3(0.f);
    const glm::vec3 right =
        side * engine::Random::Range(-1.f, 1.f) * horizontalScatterRange * sideways;
    const float duration = std::max(engine::Random::Range(animTimeRange.x, animTimeRange.y), 0.f);
    currentOnComplete = std::move(onComplete);
    // The rotation is copied here because targetRot points at the caller's value, which may be
    // gone while the coroutine still runs.
    currentRoutine = StartCoroutine(Flight(d, up, right, duration, targetRot != nullptr,
                                           targetRot ? *targetRot : glm::quat(1.f, 0.f, 0.f, 0.f),
                                           canTriggerHaptic));
}

engine::Routine KorvelDeliverAnimation::Flight(glm::vec3 delta, glm::vec3 up, glm::vec3 right,
                                               float duration, bool turn, glm::quat targetRot,
                                               bool canTriggerHaptic) {
    using engine::Ease;
    using engine::Tween;
    engine::Transform* self = transform();
    const float half = duration * 0.5f;
    // Without a turn this slot stays empty; KillRoutine in Begin has already reset what an earlier
    // flight left in it.
    if (turn) tweens_[0] = Tween::Rotate(self, targetRot, duration).SetEase(Ease::OutSine);
    tweens_[1] = Tween::Move(self, delta, duration).SetRelative().SetEase(Ease::Linear);
    tweens_[2] = Tween::Move(self, up, half).SetRelative().SetEase(Ease::OutSine);
    tweens_[3] = Tween::Move(self, right, half).SetRelative().SetEase(Ease::OutSine);
    co_await engine::WaitWhile([this] {
        return tweens_[0].IsActive() || tweens_[1].IsActive() || tweens_[2].IsActive() ||
               tweens_[3].IsActive();
    });
    tweens_[4] = Tween::Move(self, -up, half).SetRelative().SetEase(Ease::InSine);
    tweens_[5] = Tween::Move(self, -right, half).SetRelative().SetEase(Ease::InSine);
    co_await engine::WaitWhile([this] { return tweens_[4].IsActive() || tweens_[5].IsActive(); });
    std::function<void()> done = std::move(currentOnComplete);
    currentOnComplete = nullptr;
    // Cleared before the completion, which may start the next flight and must not find this one
    // still registered.
    currentRoutine = {};
    if (done) done();
    if (canTriggerHaptic) HapticManager::StackHaptic();
}

void KorvelDeliverAnimation::KillTweens() {
    for (auto& t : tweens_) {
        t.Kill(false);
        t = {};
    }
}

void KorvelDeliverAnimation::KillRoutine(bool invokeOnComplete) {
    std::function<void()> done = std::move(currentOnComplete);
    currentOnComplete = nullptr;
    // Done whether or not a routine is running, so no old tween goes on moving the item against a
    // new flight.
    KillTweens();
    if (currentRoutine) {
        const engine::RoutineHandle h = currentRoutine;
        currentRoutine = {};
        StopCoroutine(h);
        if (invokeOnComplete && done) done();
    }
}

void KorvelDeliverAnimation::OnDisable() {
    // Ends the moves as well as the routine, so a disabled item is not carried on by its tweens.
    KillTweens();
    currentRoutine = {};
    currentOnComplete = nullptr;
}
