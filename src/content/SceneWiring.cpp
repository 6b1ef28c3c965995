/*
 * Subscribes the settings menu toggle in OnEnable and resets the handle in OnDisable, pairing one
 * subscription with each enabling.
 */
#include "content/SceneWiring.h"

#include "game/settings/SettingsUI.h"
#include "game/ui/ScreenHooks.h"

namespace content {

void SceneWiring::OnEnable() {
    settingsButton_ =
        ScreenHooks::OnSettingsButtonClick.Subscribe([] { SettingsUI::ToggleSettingsMenu(); });
}

void SceneWiring::OnDisable() {
    settingsButton_.Reset();
}

}  // namespace content
