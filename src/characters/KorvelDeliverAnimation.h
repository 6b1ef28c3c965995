// The flight of an item to a fixed point: a straight line at constant speed with an up and a
// sideways swing that peak at half time and fall back onto the target.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

class KorvelDeliverAnimation : public engine::Component {
    LW_COMPONENT(KorvelDeliverAnimation)
    glm::vec2 animTimeRange{0.4f, 0.6f};         // shortest and longest flight, seconds
    glm::vec2 verticalScatterRange{1.5f, 2.5f};  // lowest and highest arc
    float horizontalScatterRange = 3.f;          // largest sideways swing

    engine::RoutineHandle currentRoutine;
    std::function<void()> currentOnComplete;

    void DeliverAnimation(const glm::vec3& targetPosition, const glm::quat& targetRot,
                          std::function<void()> onComplete, std::function<void()> onStart,
                          bool canTriggerHaptic);
    // The same flight without the sideways swing, the turn and the haptic.
    void EarnAnimation(const glm::vec3& targetPosition, std::function<void()> onComplete,
                       std::function<void()> onStart);
    void KillRoutine(bool invokeOnComplete);
    bool IsFlying() const { return static_cast<bool>(currentRoutine); }

    void OnDisable() override;

private:
    void Begin(const glm::vec3& targetPosition, const glm::quat* targetRot, float sideways,
               std::function<void()> onComplete, std::function<void()> onStart,
               bool canTriggerHaptic);
    engine::Routine Flight(glm::vec3 delta, glm::vec3 up, glm::vec3 right, float duration,
                           bool turn, glm::quat targetRot, bool canTriggerHaptic);
    void KillTweens();
    engine::TweenHandle tweens_[6];
};
