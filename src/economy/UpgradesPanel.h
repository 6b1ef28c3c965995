// The main menu's upgrade list: a row of UpgradeButtons. It fills itself each time the main
// menu appears.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class UpgradeButton;

class UpgradesPanel : public engine::Component {
    LW_COMPONENT(UpgradesPanel)

    std::vector<engine::Ref<UpgradeButton>> upgradeButtons;

    // Initialize() of every button, in list order.
    void Initialize();
    // Activates or deactivates every button's object.
    void ToggleUpgradeButtons(bool state);
    // Some button's upgrade is on sale from the saved level on.
    bool CheckIfUpgradesWillActive() const;

    void Awake() override;

private:
    engine::Subscription menuSub_;
};
