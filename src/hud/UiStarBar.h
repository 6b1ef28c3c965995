// A bar of stars that fill one after the other: with three stars and a limit of 30, an
// amount of 15 fills the first star and half of the second. A star once full stays full
// until the bar appears again. Fed through the static OnUpdateBar while shown.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"
#include "hud/UiElement.h"
#include "hud/UiStarBarPart.h"

class UiStarBar : public UiElement {
    LW_COMPONENT(UiStarBar)

    std::vector<engine::Ref<UiStarBarPart>> starParts;
    static inline engine::Event<float> OnUpdateBar{"UiStarBar.OnUpdateBar", {"amount"}};
    engine::TweenHandle iconTween;
    float MaxLimit = 1.f;

    int starCount() const { return static_cast<int>(starParts.size()); }
    // The share of the limit each star stands for; 0 for a bar without stars.
    float starRatio() const { return starParts.empty() ? 0.f : 1.f / starCount(); }

    // Raises OnUpdateBar(amount).
    static void UpdateBar(float amount);
    // Part i gets clamp01(amount / MaxLimit - i / n) * n.
    void _UpdateBar(float currentAmount);

    // Shows the bar, listens to OnUpdateBar and empties every star.
    void Appear(bool isInstant, float duration) override;
    // Stops listening and hides the bar.
    void Disappear(bool isInstant, float duration) override;

private:
    engine::Subscription updateSubscription_;
};
