#include "game/ui/UiPauseButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/session/GameManager.h"
#include "game/ui/ScreenHooks.h"
#include "game/ui/UiPausePanel.h"

void UiPauseButton::Awake() {
    if (engine::Button* b = GetComponent<engine::Button>()) {
        click_ = b->onClick.Subscribe([this] { ToggleButton(); });
    }
    stateChange_ = GameManager::OnGameStateChange.Subscribe([this](GameStates state) {
        if (state != GameStates::Gameplay && isPanelActive) ToggleButton();
    });
}

void UiPauseButton::ToggleButton() {
    isPanelActive = !isPanelActive;
    UiPausePanel* panel = UiPausePanel::Instance();
    if (isPanelActive) {
        ScreenHooks::OnStickTrigger.Invoke("ToCross");
        if (panel) panel->OpenPanel();
    } else {
        ScreenHooks::OnStickTrigger.Invoke("ToStick");
        if (panel) panel->ClosePanel();
    }
}

void UiPauseButton::OnDisable() {
    if (!isPanelActive) return;
    isPanelActive = false;
    ScreenHooks::OnStickTrigger.Invoke("ToStick");
}
