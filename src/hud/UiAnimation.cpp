/*
 * Runs a scale punch or a rotation shake on an element between enabling and disabling. OnEnable
 * must record the resting scale and rotation before either tween starts, because OnDisable writes
 * those values back.
 */
#include "hud/UiAnimation.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

engine::Transform* UiAnimation::Animated() const {
    if (engine::Transform* t = rectTransform.get()) return t;
    return transform();
}

void UiAnimation::OnEnable() {
    engine::Transform* t = Animated();
    // Only x is kept and later written to all three axes, so the element is expected to have a
    // uniform scale.
    startScale = t->localScale().x;
    startRotation = t->localRotation();
    if (animationType == AnimationType::Shake) {
        ShakeAnimation();
    } else {
        ScaleAnimation();
    }
}

void UiAnimation::OnDisable() {
    // The tween has to stop before the reset, or it could move the element again afterwards.
    CheckTween();
    engine::Transform* t = Animated();
    t->SetLocalScale(glm::vec3(startScale));
    t->SetLocalRotation(startRotation);
}

void UiAnimation::ScaleAnimation() {
    CheckTween();
    // The punch takes an offset, not a final size: from 1 to a target of 1.1 it is 0.1.
    currentTween = engine::Tween::PunchScale(Animated(), glm::vec3(targetScale - startScale),
                                             duration, 0, 0.f);
    if (loop) currentTween.SetLoops(-1).SetEase(easeType);
}

void UiAnimation::ShakeAnimation() {
    CheckTween();
    currentTween = engine::Tween::ShakeRotation(Animated(), duration, glm::vec3(strength), vibrato,
                                                randomness, true);
    if (loop) currentTween.SetLoops(-1).SetEase(easeType);
}

void UiAnimation::CheckTween() {
    currentTween.Kill();
}

void UiAnimation::CheckAnimationType() {
    isShake = animationType == AnimationType::Shake;
    isScale = animationType == AnimationType::Scale;
}
