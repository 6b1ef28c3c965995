/*
 * Turns an amount into a fill, a text and an icon pulse. _UpdateBar asks the virtual
 * CalculateRatio for the ratio, sets the image, then updates the text and the icon; the icon must
 * come last because it reads the fill back from the image.
 */
#include "hud/UiElementBar.h"

#include <cmath>
#include <glm/common.hpp>

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/text/GameTexts.h"
#include "hud/UiFloatText.h"

// The fields are listed by hand, so a new one must be added here or copies will get its default
// value.
UiElementBar::UiElementBar(const UiElementBar& other)
    : UiElement(other),
      MaxLimit(other.MaxLimit),
      fill(other.fill),
      useIcon(other.useIcon),
      icon(other.icon),
      useIconAnimation(other.useIconAnimation),
      useText(other.useText),
      stackText(other.stackText),
      showRatio(other.showRatio),
      showMaxLimit(other.showMaxLimit) {}  // a copy does not share the original's pulse

float UiElementBar::CalculateRatio(float /*amount*/) {
    return 0.f;
}

float UiElementBar::ProportionalRatio(float amount) const {
    // The negated test also catches a NaN limit, which a plain MaxLimit <= 0 would let through.
    if (!(MaxLimit > 0.f)) return 0.f;
    const float ratio = amount / MaxLimit;
    // Infinity over infinity is NaN and gives 0; 12 of 10 is 1.2 and is clamped to 1.
    return std::isnan(ratio) ? 0.f : glm::clamp(ratio, 0.f, 1.f);
}

void UiElementBar::_UpdateBar(float currentAmount) {
    const float ratio = CalculateRatio(currentAmount);
    if (engine::Image* image = fill.get()) {
        // Reaching the limit exactly overrides the calculated ratio, so even the base rule of 0
        // shows a full bar there.
        image->SetFillAmount(currentAmount == MaxLimit ? 1.f : ratio);
    }
    UpdateText(currentAmount, ratio);
    IconAnimation(currentAmount);
}

void UiElementBar::UpdateText(float amount, float ratio) {
    if (!useText) return;
    engine::Label* label = stackText.get();
    if (!label) return;
    if (showRatio) {
        label->SetText(GameTexts::Format("hud.bar_percent", UiFloatText(ratio * 100.f)));
    } else if (showMaxLimit) {
        label->SetText(
            GameTexts::Format("hud.bar_of_max", UiFloatText(amount), UiFloatText(MaxLimit)));
    } else {
        label->SetText(UiFloatText(amount));
    }
}

void UiElementBar::IconAnimation(float amount) {
    if (!useIcon || !useIconAnimation) return;
    engine::RectTransform* rt = icon.get();
    if (!rt) return;
    // The IsActive test keeps updates at the limit from starting a second pulse over the first.
    if (amount == MaxLimit && !iconTween.IsActive()) {
        iconTween =
            engine::Tween::PunchScale(rt->transform(), glm::vec3(0.1f), 1.f, 0, 0.f).SetLoops(-1);
        return;
    }
    const engine::Image* image = fill.get();
    // Judged by the fill, not the amount: in a proportional bar, going from 10 to 12 of 10 keeps
    // the fill at 1 and the pulse running.
    const bool full = image && image->fillAmount() == 1.f;
    if (iconTween.IsActive() && !full) {
        iconTween.Kill();
        // A killed punch can leave the icon at an in-between size, so its scale is set back to 1.
        rt->transform()->SetLocalScale(glm::vec3(1.f));
    }
}

void UiElementBar::ResetBar(float maxLimit) {
    MaxLimit = maxLimit;
    ResetBar();
}

void UiElementBar::ResetBar() {
    if (engine::Image* image = fill.get()) image->SetFillAmount(0.f);
    UpdateText(0.f, 0.f);
}

void UiElementBar::OnDestroy() {
    iconTween.Kill();
}
