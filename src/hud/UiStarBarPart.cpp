/*
 * Draws one star's fill and swaps its empty icon for the full one when the fill reaches 1.
 * isFilled then makes UpdateBar ignore further amounts, lower ones included, until ResetBar clears
 * it.
 */
#include "hud/UiStarBarPart.h"

#include <cmath>
#include <glm/common.hpp>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

void UiStarBarPart::UpdateBar(float ratio) {
    if (isFilled) return;
    const float amount = std::isnan(ratio) ? 0.f : glm::clamp(ratio, 0.f, 1.f);
    if (engine::Image* image = fill.get()) image->SetFillAmount(amount);
    // The exact comparison works because clamp returns the bound itself: a ratio of 1.5 becomes 1
    // and fills the star, 0.5 leaves it half full.
    if (amount == 1.f) {
        isFilled = true;
        ActivateIcon();
    }
}

void UiStarBarPart::ResetBar() {
    if (engine::Image* image = fill.get()) image->SetFillAmount(0.f);
    isFilled = false;
    DeactivateIcon();
}

void UiStarBarPart::ActivateIcon() {
    if (engine::GameObject* on = iconOn.get()) {
        on->SetActive(true);
        // A small pop tells the player the star has just been earned.
        iconTween.Kill(true);
        iconTween = engine::Tween::PunchScale(on->transform(), glm::vec3(0.2f), 0.3f, 0, 0.f);
    }
    if (engine::GameObject* off = iconOff.get()) off->SetActive(false);
}

void UiStarBarPart::DeactivateIcon() {
    iconTween.Kill(true);
    if (engine::GameObject* on = iconOn.get()) on->SetActive(false);
    if (engine::GameObject* off = iconOff.get()) off->SetActive(true);
}
