// A sample bar for trying the bar widget out: fills in proportion to its limit, fed through
// its own static OnUpdateBar while shown, and empty each time it appears.
#pragma once

#include "engine/core/Event.h"
#include "hud/UiElementBar.h"

class UiBarDemo : public UiElementBar {
    LW_COMPONENT(UiBarDemo)

    static inline engine::Event<float> OnUpdateBar{"UiBarDemo.OnUpdateBar", {"amount"}};

    static void UpdateBar(float amount) { OnUpdateBar.Invoke(amount); }

    float CalculateRatio(float amount) override { return ProportionalRatio(amount); }
    void Appear(bool isInstant, float duration) override;
    void Disappear(bool isInstant, float duration) override;

private:
    engine::Subscription updateSubscription_;
};
