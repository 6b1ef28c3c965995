/*
 * Connects the start button to the start of the game and announces when the menu begins to appear.
 */
#include "game/ui/MainMenuPanel.h"

#include "engine/ui/Button.h"
#include "game/session/GameManager.h"
#include "game/ui/ScreenHooks.h"

void MainMenuPanel::StartButton() {
    GameManager::GameStarted();
}

void MainMenuPanel::Awake() {
    // The base call must stay: it runs Prepare, which gives the panel its hidden starting state.
    BasePanel::Awake();
    if (engine::Button* b = startButton.get()) {
        startClick_ = b->onClick.Subscribe([this] { StartButton(); });
    }
}

void MainMenuPanel::OnAppearStart() {
    ScreenHooks::OnUpgradeListInitialize.Invoke();
}
