/*
 * Connects a bar to a static event from Appear until Disappear, emptying the bar before the first
 * amount can arrive.
 */
#include "hud/UiBarDemo.h"

#include "engine/scene/GameObject.h"

void UiBarDemo::Appear(bool /*isInstant*/, float /*duration*/) {
    gameObject()->SetActive(true);
    ResetBar();
    updateSubscription_ = OnUpdateBar.Subscribe([this](float amount) { _UpdateBar(amount); });
}

void UiBarDemo::Disappear(bool /*isInstant*/, float /*duration*/) {
    updateSubscription_.Reset();
    gameObject()->SetActive(false);
}
