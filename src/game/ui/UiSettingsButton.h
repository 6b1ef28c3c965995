// The settings control ("SettingsButton"). The settings menu belongs to the sound and
// settings side; a tap here raises ScreenHooks::OnSettingsButtonClick for it.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class UiSettingsButton : public engine::Component {
    LW_COMPONENT(UiSettingsButton)

    void OnClick();

    // Listens to the Button on its own object.
    void Awake() override;

private:
    engine::Subscription click_;
};
