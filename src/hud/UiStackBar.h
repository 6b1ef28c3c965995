// The carried pile's bar: how full the pile on the player's back is ("3/10"), on a small canvas
// that rides above the player's head. Fed through its static OnUpdateBar while shown; it fades
// in sliding back to its place, and fades out sliding half a metre to the left.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "hud/UiElementBar.h"

namespace engine {
class CanvasGroup;
}

class UiStackBar : public UiElementBar {
    LW_COMPONENT(UiStackBar)

    static inline engine::Event<float> OnUpdateBar{"UiStackBar.OnUpdateBar", {"amount"}};
    static void UpdateBar(float amount) { OnUpdateBar.Invoke(amount); }

    engine::Ref<engine::CanvasGroup> canvasGroup;
    // Where the bar sits (its local position), taken before the first frame.
    glm::vec3 startPos{0.f};

    static constexpr float AppearFade = 0.15f;
    static constexpr float AppearMove = 0.3f;
    static constexpr float DisappearFade = 0.2f;
    static constexpr float DisappearMove = 0.1f;
    static constexpr float DisappearShift = 0.5f;

    float CalculateRatio(float amount) override { return ProportionalRatio(amount); }
    void Appear(bool isInstant, float duration) override;
    void Disappear(bool isInstant, float duration) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void KillTweens();
    engine::Subscription updateSubscription_;
};
