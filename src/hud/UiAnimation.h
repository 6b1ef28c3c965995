// A looping attention animation on an interface element: a scale pulse or a wobble of its
// rotation, running while the element is enabled. Disabling it puts the element back.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Transform;
}

class UiAnimation : public engine::Component {
    LW_COMPONENT(UiAnimation)

    enum class AnimationType { Scale = 0, Shake = 1 };

    engine::Ref<engine::Transform> rectTransform;  // the animated element; own object when unset
    AnimationType animationType = AnimationType::Scale;
    bool loop = true;
    engine::Ease easeType = engine::Ease::Linear;
    bool isShake = false;
    bool isScale = true;
    float duration = 2.f;
    float targetScale = 1.1f;
    float strength = 10.f;
    int vibrato = 5;
    float randomness = 50.f;

    // --- run time ---
    engine::TweenHandle currentTween;
    float startScale = 1.f;
    glm::quat startRotation{1.f, 0.f, 0.f, 0.f};

    void ScaleAnimation();
    void ShakeAnimation();
    // Stops the running animation where it is.
    void CheckTween();
    // isShake / isScale from animationType.
    void CheckAnimationType();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transform* Animated() const;
};
