#include "hud/UiStarBar.h"

#include <cmath>
#include <glm/common.hpp>

#include "engine/scene/GameObject.h"

void UiStarBar::UpdateBar(float amount) {
    OnUpdateBar.Invoke(amount);
}

void UiStarBar::_UpdateBar(float currentAmount) {
    const int n = starCount();
    if (n == 0) return;
    const float share = MaxLimit > 0.f ? currentAmount / MaxLimit : 0.f;
    for (int i = 0; i < n; ++i) {
        // clamp01(share - i / n) * n, written as share * n - i so that a full bar gives the
        // last star exactly 1 (1 - 2/3 in floats falls a hair short and would never fill it).
        float part = share * static_cast<float>(n) - static_cast<float>(i);
        part = std::isnan(part) ? 0.f : glm::clamp(part, 0.f, static_cast<float>(n));
        if (UiStarBarPart* p = starParts[static_cast<std::size_t>(i)].get()) p->UpdateBar(part);
    }
}

void UiStarBar::Appear(bool /*isInstant*/, float /*duration*/) {
    gameObject()->SetActive(true);
    updateSubscription_ = OnUpdateBar.Subscribe([this](float amount) { _UpdateBar(amount); });
    for (const auto& part : starParts) {
        if (UiStarBarPart* p = part.get()) p->ResetBar();
    }
}

void UiStarBar::Disappear(bool /*isInstant*/, float /*duration*/) {
    updateSubscription_.Reset();
    gameObject()->SetActive(false);
}
