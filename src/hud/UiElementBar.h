// A bar on the canvas that shows an amount against a limit: a filled image, an optional
// read-out ("3/10" or "%30") and an optional icon that pulses while the bar is full.
// The base knows no ratio (CalculateRatio answers 0); a derived bar says how an amount
// becomes a fill and feeds _UpdateBar from its own event while it is shown.
#pragma once

#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"
#include "hud/UiElement.h"

namespace engine {
class Image;
class Label;
class RectTransform;
}  // namespace engine

class UiElementBar : public UiElement {
public:
    float MaxLimit = 1.f;
    engine::Ref<engine::Image> fill;
    bool useIcon = false;
    engine::Ref<engine::RectTransform> icon;
    bool useIconAnimation = false;
    bool useText = false;
    engine::Ref<engine::Label> stackText;
    bool showRatio = false;     // "%50" instead of the amount
    bool showMaxLimit = false;  // "3/10" instead of "3"
    engine::TweenHandle iconTween;

    // The fill for an amount, 0..1. The base has no rule and answers 0.
    virtual float CalculateRatio(float amount);
    // Fill, text and icon for the amount; the fill is exactly 1 when the amount is the limit.
    virtual void _UpdateBar(float currentAmount);

    void UpdateText(float amount, float ratio);
    // With the icon and its animation on: a full bar pulses the icon for as long as it stays
    // full; leaving full stops the pulse and puts the icon back to its size.
    void IconAnimation(float amount);
    // Empty, with a new limit.
    void ResetBar(float maxLimit);
    void ResetBar();

    void OnDestroy() override;

protected:
    UiElementBar() = default;
    UiElementBar(const UiElementBar& other);

    // clamp01(amount / MaxLimit), 0 for a limit that is not positive: the rule of the bars
    // that fill in proportion.
    float ProportionalRatio(float amount) const;
};
