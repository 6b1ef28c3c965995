// The main menu: the start control and the permanent-upgrade list.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class MainMenuPanel : public BasePanel {
    LW_COMPONENT(MainMenuPanel)

    // Where the upgrade list lives; the list fills itself when the menu appears
    // (ScreenHooks::OnUpgradeListInitialize).
    engine::Ref<engine::GameObject> upgradesPanel;
    // The start control ("StartButton").
    engine::Ref<engine::Button> startButton;

    // Starts the game.
    void StartButton();

    void Awake() override;
    void OnAppearStart() override;

private:
    engine::Subscription startClick_;
};
