/*
 * Carries the item from where it stands to a point in the target's local space, one step per frame
 * in a coroutine. The completion waits in currentOnComplete; landing, KillRoutine and OnDisable
 * each take it out, so it runs at most once. currentRoutine is also the flying flag, so it has to
 * be cleared wherever a flight ends.
 */
#include "characters/KorvelCollectAnimation.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Transform.h"
#include "game/audio/HapticManager.h"
#include "toolkit/math/EaseHelper.h"

void KorvelCollectAnimation::CollectAnimation(engine::Transform* target, const glm::vec3& offset,
                                              std::function<void()> onComplete,
                                              std::function<void()> onStart,
                                              bool canTriggerHaptic) {
    // A running flight is dropped without its completion, even when a null target means that no
    // new one starts.
    KillRoutine(false);
    if (!target) return;
    if (onStart) onStart();
    transform()->SetLocalScale(glm::vec3(1.f));
    currentOnComplete = std::move(onComplete);
    currentRoutine =
        StartCoroutine(Flight(engine::Ref<engine::Transform>(target), offset, canTriggerHaptic));
}

engine::Routine KorvelCollectAnimation::Flight(engine::Ref<engine::Transform> target,
                                               glm::vec3 offset, bool canTriggerHaptic) {
    engine::Transform* self = transform();
    const glm::vec3 p0 = self->position();
    const glm::quat r0 = self->rotation();
    float t = 0.f;
    while (t < kFlightTime) {
        // If the target is destroyed on the way, the item stays where it is, but the completion
        // below still runs.
        if (!target) break;
        t += engine::Time::deltaTime();
        const float e = EaseHelper::Ease(t / kFlightTime, engine::Ease::InQuad);
        // The arc goes up and down once: t = 0.125 gives 0.5, eased to about 0.71, so 2.1 units
        // up; t = 0.25 gives the full 3.
        const float h =
            EaseHelper::Ease(engine::PingPong(2.f * t / kFlightTime, 1.f), engine::Ease::OutSine);
        const glm::vec3 goal = target->TransformPoint(offset);
        const glm::vec3 pos = glm::mix(p0, goal, engine::Clamp01(e)) +
                              glm::vec3(0.f, 1.f, 0.f) * scatterRangeVertical * h;
        self->SetPositionAndRotation(pos, glm::slerp(r0, target->rotation(), engine::Clamp01(e)));
        co_await engine::NextFrame();
    }
    // The last step can overshoot kFlightTime, where PingPong rises again, so the item is put
    // exactly on the slot.
    if (target) self->SetPositionAndRotation(target->TransformPoint(offset), target->rotation());
    // The completion may start a new flight: take it out first.
    std::function<void()> done = std::move(currentOnComplete);
    currentOnComplete = nullptr;
    // Cleared before the completion runs: a new flight started there calls KillRoutine, which
    // would otherwise stop this very coroutine.
    currentRoutine = {};
    if (done) done();
    if (canTriggerHaptic) HapticManager::StackHaptic();
}

void KorvelCollectAnimation::KillRoutine(bool invokeOnComplete) {
    std::function<void()> done = std::move(currentOnComplete);
    currentOnComplete = nullptr;
    if (currentRoutine) {
        const engine::RoutineHandle h = currentRoutine;
        currentRoutine = {};
        StopCoroutine(h);
        // Called last, when the members are already empty, so a flight started by the completion
        // is not wiped.
        if (invokeOnComplete && done) done();
    }
}

void KorvelCollectAnimation::OnDisable() {
    // Deactivation stops the routine; its completion does not run.
    currentRoutine = {};
    currentOnComplete = nullptr;
}
