/*
 * Sells three upgrades in three rows: Rows ties each row's button and labels to its current
 * upgrade, and the click handlers buy by index. The indices 0, 1 and 2 given to Buy follow the
 * order in Rows, so the two must be changed together.
 */
#include "economy/BaseUpgradePanel.h"

#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

const PermaUpgrade* BaseUpgradePanel::currentSpeedUpgrade() {
    return PermaUpgradeManager::GetUpgrade(UpgradeType::GunSpeed);
}
const PermaUpgrade* BaseUpgradePanel::currentPowerUpgrade() {
    return PermaUpgradeManager::GetUpgrade(UpgradeType::GunPower);
}
const PermaUpgrade* BaseUpgradePanel::currentHealthUpgrade() {
    return PermaUpgradeManager::GetUpgrade(UpgradeType::WallHealth);
}

// Built anew on each call with a fresh look-up of the upgrades, so rows kept from before a
// purchase may be out of date.
UpgradePanelRows BaseUpgradePanel::Rows() const {
    return {{{buttonGunSpeed.get(), gunSpeedPriceText.get(), gunSpeedLevelText.get(),
              currentSpeedUpgrade()},
             {buttonGunPower.get(), gunPowerPriceText.get(), gunPowerLevelText.get(),
              currentPowerUpgrade()},
             {buttonWallHealth.get(), wallHealthPriceText.get(), wallHealthLevelText.get(),
              currentHealthUpgrade()}}};
}

void BaseUpgradePanel::Open(BaseType deskBase) {
    // A panel still popping in keeps the base it was opened for.
    if (popper.isOpening) return;
    // Set ahead of OpenPanel, so whatever runs during the opening already sees the new base.
    baseType = deskBase;
    OpenPanel();
}

void BaseUpgradePanel::OnButtonGunSpeedClicked() {
    Buy(0);
}
void BaseUpgradePanel::OnButtonGunPowerClicked() {
    Buy(1);
}
void BaseUpgradePanel::OnButtonWallHealthClicked() {
    Buy(2);
}

void BaseUpgradePanel::BindRowButtons() {
    BindClick(buttonGunSpeed, &BaseUpgradePanel::OnButtonGunSpeedClicked);
    BindClick(buttonGunPower, &BaseUpgradePanel::OnButtonGunPowerClicked);
    BindClick(buttonWallHealth, &BaseUpgradePanel::OnButtonWallHealthClicked);
}
