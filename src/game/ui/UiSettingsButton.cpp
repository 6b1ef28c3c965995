/*
 * Forwards clicks of the Button on the same object to the OnSettingsButtonClick event; without a
 * Button, nothing is subscribed.
 */
#include "game/ui/UiSettingsButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/ScreenHooks.h"

void UiSettingsButton::Awake() {
    if (engine::Button* b = GetComponent<engine::Button>()) {
        click_ = b->onClick.Subscribe([this] { OnClick(); });
    }
}

void UiSettingsButton::OnClick() {
    ScreenHooks::OnSettingsButtonClick.Invoke();
}
