/*
 * The button's click, a tap on the open panel and Esc all end in ToggleButton, with isPanelActive
 * as their shared state. A session state other than Gameplay also closes through it, while
 * OnDisable resets the flag and the joystick directly.
 */
#include "game/ui/UiPauseButton.h"

#include "engine/input/Input.h"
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
        inPlay_ = state == GameStates::Gameplay;
        // ToggleButton only flips, so without the isPanelActive check leaving play unpaused would
        // open the panel.
        if (state != GameStates::Gameplay && isPanelActive) ToggleButton();
    });
}

void UiPauseButton::Start() {
    UiPausePanel* panel = UiPausePanel::HasInstance() ? UiPausePanel::Instance() : nullptr;
    if (!panel) return;
    if (engine::Button* tap = panel->GetComponent<engine::Button>()) {
        panelTap_ = tap->onClick.Subscribe([this] {
            // For the same reason, a tap counts only while the pause is open.
            if (isPanelActive) ToggleButton();
        });
    }
}

void UiPauseButton::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (inPlay_) ToggleButton();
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

void UiPauseButton::OnEnable() {
    inPlay_ = true;  // the button shows with the play screen
}

void UiPauseButton::OnDisable() {
    if (!isPanelActive) return;
    // Cleared so that the first press after the button returns opens the pause instead of closing
    // it.
    isPanelActive = false;
    ScreenHooks::OnStickTrigger.Invoke("ToStick");
}
