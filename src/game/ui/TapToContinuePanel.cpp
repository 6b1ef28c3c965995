/*
 * Latches the first click of each appearance in isTapToContinueClicked and passes it to
 * Continue(), which the concrete screen implements.
 */
#include "game/ui/TapToContinuePanel.h"

#include "engine/ui/Button.h"

// The click subscription is left out on purpose of copying: a copy subscribes for itself in Awake.
TapToContinuePanel::TapToContinuePanel(const TapToContinuePanel& other)
    : BasePanel(other),
      tapToContinueButton(other.tapToContinueButton),
      isTapToContinueClicked(other.isTapToContinueClicked) {}

void TapToContinuePanel::Awake() {
    BasePanel::Awake();
    if (engine::Button* b = tapToContinueButton.get()) {
        tapClick_ = b->onClick.Subscribe([this] { OnTapToContinueClick(); });
    }
}

void TapToContinuePanel::OnAppearStart() {
    isTapToContinueClicked = false;
}

void TapToContinuePanel::OnTapToContinueClick() {
    if (isTapToContinueClicked) return;
    isTapToContinueClicked = true;
    Continue();
}
