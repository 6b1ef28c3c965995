// Builds the upgrade desks' two panels on the game's screen canvas (between the in-game panel
// and the end screens, so a game-over screen covers them) and the main menu's upgrade list in
// its upgrades area. Opens its own activation batch.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine
struct ScreenObjects;
class BaseUpgradePanel;
class PlayerUpgradePanel;
class UpgradesPanel;

struct UpgradePanelObjects {
    PlayerUpgradePanel* playerPanel = nullptr;
    BaseUpgradePanel* basePanel = nullptr;
    UpgradesPanel* menuList = nullptr;  // none without an upgrades area
};

// Button names, for scripts and tests: the panels' buy buttons are "ButtonSpeed",
// "ButtonCapacity", "ButtonIncome", "ButtonGunSpeed", "ButtonGunPower", "ButtonWallHealth";
// the panels' hidden buttons (the shade around the card) "PlayerUpgradeHiddenButton" and
// "BaseUpgradeHiddenButton"; the menu list's buttons "UpgradeButton" + the upgrade type
// ("UpgradeButtonPlayerSpeed").
UpgradePanelObjects BuildUpgradePanels(const ScreenObjects& screens);
