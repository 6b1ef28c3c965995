// The battle's bar: how much of the running wave has been beaten (zombies down out of the
// wave's count), under the wall's health on the battle screen. Fed through its static
// OnUpdateBar while shown; each appearance starts it empty. It fades in where it belongs and
// fades out sliding 30 canvas units to the left.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "hud/UiElementBar.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class UiWarBar : public UiElementBar {
    LW_COMPONENT(UiWarBar)

    static inline engine::Event<float> OnUpdateBar{"UiWarBar.OnUpdateBar", {"amount"}};
    static void UpdateBar(float amount) { OnUpdateBar.Invoke(amount); }

    engine::Ref<engine::CanvasGroup> canvasGroup;
    // Where the bar belongs (its anchored position), remembered on its first appearance.
    glm::vec2 startPos{0.f};
    bool isStartPosChanged = false;

    static constexpr float AppearFade = 0.15f;
    static constexpr float DisappearFade = 0.4f;
    static constexpr float DisappearMove = 0.3f;
    static constexpr float DisappearShift = 30.f;

    float CalculateRatio(float amount) override { return ProportionalRatio(amount); }
    // Every appearance, timed or not, puts the bar back where it belongs: it slid away when
    // it last disappeared, and remembering that place instead would walk it off the screen
    // one wave at a time.
    void Appear(bool isInstant, float duration) override;
    void Disappear(bool isInstant, float duration) override;

    void OnDestroy() override;

private:
    engine::RectTransform* rect() const;
    void KillTweens();
    engine::Subscription updateSubscription_;
};
