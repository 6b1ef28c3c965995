// The flight of an item onto a pile: 0.5 s, an in-quad approach to a goal that is recomputed
// every frame (so it lands on a moving slot) with an arc 3 units high.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

class KorvelCollectAnimation : public engine::Component {
    LW_COMPONENT(KorvelCollectAnimation)
    static constexpr float kFlightTime = 0.5f;
    static constexpr float scatterRangeVertical = 3.f;
    static constexpr float scatterRangeHorizontal = 0.f;

    engine::RoutineHandle currentRoutine;
    std::function<void()> currentOnComplete;

    void CollectAnimation(engine::Transform* target, const glm::vec3& offset,
                          std::function<void()> onComplete, std::function<void()> onStart,
                          bool canTriggerHaptic);
    void CollectAnimation(engine::Transform* target, std::function<void()> onComplete,
                          std::function<void()> onStart) {
        CollectAnimation(target, glm::vec3(0.f), std::move(onComplete), std::move(onStart), true);
    }
    // Stops the running flight, calling its completion first when asked.
    void KillRoutine(bool invokeOnComplete);
    bool IsFlying() const { return static_cast<bool>(currentRoutine); }

    void OnDisable() override;

private:
    engine::Routine Flight(engine::Ref<engine::Transform> target, glm::vec3 offset,
                           bool canTriggerHaptic);
};
