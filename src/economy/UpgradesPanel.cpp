/*
 * Passes menu-wide actions on to the upgrade buttons in its list, skipping references that are no
 * longer set. Awake subscribes to the screen hook that triggers Initialize.
 */
#include "economy/UpgradesPanel.h"

#include "economy/PermaUpgrade.h"
#include "economy/UpgradeButton.h"
#include "engine/scene/GameObject.h"
#include "game/session/SaveData.h"
#include "game/ui/ScreenHooks.h"

void UpgradesPanel::Awake() {
    // The callback captures this, so the subscription is kept in a member tied to the panel.
    menuSub_ = ScreenHooks::OnUpgradeListInitialize.Subscribe([this] { Initialize(); });
}

void UpgradesPanel::Initialize() {
    for (const auto& ref : upgradeButtons) {
        if (UpgradeButton* b = ref.get()) b->Initialize();
    }
}

void UpgradesPanel::ToggleUpgradeButtons(bool state) {
    for (const auto& ref : upgradeButtons) {
        if (UpgradeButton* b = ref.get()) b->gameObject()->SetActive(state);
    }
}

bool UpgradesPanel::CheckIfUpgradesWillActive() const {
    const int level = SaveData::CurrentLevel();
    for (const auto& ref : upgradeButtons) {
        const UpgradeButton* b = ref.get();
        // An upgrade available from level 3 counts at saved level 3 but not at 2.
        if (b && b->Upgrade() && b->Upgrade()->AvailableAtLevel() <= level) return true;
    }
    return false;
}
