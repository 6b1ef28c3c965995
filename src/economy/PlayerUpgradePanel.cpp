/*
 * Supplies the player upgrades to the shared desk panel as rows of button, price label, level
 * label and upgrade. An upgrade is resolved anew on each request, by the same lookup for the costs
 * and the rows, so the two agree. The click handlers only pass their row's number to Buy.
 */
#include "economy/PlayerUpgradePanel.h"

#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

// An upgrade set on the panel wins over the registry's. The result is null when nothing is set and
// the registry has no manager or no upgrade of the type, so callers must allow for it.
const PermaUpgrade* PlayerPanelUpgrade(const std::shared_ptr<PermaUpgrade>& set, UpgradeType type) {
    if (set) return set.get();
    return PermaUpgradeManager::GetUpgrade(type);
}

double PlayerPanelCost(const PermaUpgrade* upgrade) {
    return upgrade ? upgrade->CurrentPrice() : 0.0;
}

}  // namespace

const PermaUpgrade* PlayerUpgradePanel::SpeedUpgrade() const {
    return PlayerPanelUpgrade(speedUpgrade, UpgradeType::PlayerSpeed);
}
const PermaUpgrade* PlayerUpgradePanel::CapacityUpgrade() const {
    return PlayerPanelUpgrade(capacityUpgrade, UpgradeType::PlayerCapacity);
}
const PermaUpgrade* PlayerUpgradePanel::IncomeUpgrade() const {
    return PlayerPanelUpgrade(incomeUpgrade, UpgradeType::PlayerIncome);
}
double PlayerUpgradePanel::upgradeSpeedCost() const {
    return PlayerPanelCost(SpeedUpgrade());
}
double PlayerUpgradePanel::upgradeCapacityCost() const {
    return PlayerPanelCost(CapacityUpgrade());
}
double PlayerUpgradePanel::upgradeIncomeCost() const {
    return PlayerPanelCost(IncomeUpgrade());
}

// The click handlers rely on this order: speed is row 0, capacity row 1 and income row 2. Moving a
// row without changing its Buy number would make a button act on another upgrade.
UpgradePanelRows PlayerUpgradePanel::Rows() const {
    return {{{buttonSpeed.get(), speedPriceText.get(), speedLevelText.get(), SpeedUpgrade()},
             {buttonCapacity.get(), capacityPriceText.get(), capacityLevelText.get(),
              CapacityUpgrade()},
             {buttonIncome.get(), incomePriceText.get(), incomeLevelText.get(), IncomeUpgrade()}}};
}

void PlayerUpgradePanel::Open() {
    OpenPanel();
}

void PlayerUpgradePanel::OnButtonSpeedClicked() {
    Buy(0);
}
void PlayerUpgradePanel::OnButtonCapacityClicked() {
    Buy(1);
}
void PlayerUpgradePanel::OnButtonIncomeClicked() {
    Buy(2);
}

void PlayerUpgradePanel::BindRowButtons() {
    BindClick(buttonSpeed, &PlayerUpgradePanel::OnButtonSpeedClicked);
    BindClick(buttonCapacity, &PlayerUpgradePanel::OnButtonCapacityClicked);
    BindClick(buttonIncome, &PlayerUpgradePanel::OnButtonIncomeClicked);
}
