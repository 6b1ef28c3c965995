// The panel of the player desk: buys the character's upgrades (speed, capacity, income) with
// coins. It pops up when the player stands on the desk with the finger lifted and pops away
// when the player walks off (PlayerUpgradeDesk); while shown, its buttons follow the balance
// every frame and a finished upgrade reads "MAX" (UpgradeDeskPanel, shared with
// BaseUpgradePanel).
#pragma once

#include <memory>

#include "economy/UpgradeDeskPanel.h"

class PlayerUpgradePanel : public UpgradeDeskPanel<PlayerUpgradePanel> {
    LW_COMPONENT(PlayerUpgradePanel)

    // --- scene settings (root, hidden button and button looks: UpgradeDeskPanel) ----------
    engine::Ref<engine::Button> buttonSpeed, buttonCapacity, buttonIncome;
    engine::Ref<engine::Label> speedPriceText, speedLevelText, capacityPriceText, capacityLevelText,
        incomePriceText, incomeLevelText;
    // The upgrades it sells; unset ones are looked up in the registry by type.
    std::shared_ptr<PermaUpgrade> speedUpgrade, capacityUpgrade, incomeUpgrade;

    // --- run-time -------------------------------------------------------------------------
    const PermaUpgrade* SpeedUpgrade() const;
    const PermaUpgrade* CapacityUpgrade() const;
    const PermaUpgrade* IncomeUpgrade() const;
    double upgradeSpeedCost() const;
    double upgradeCapacityCost() const;
    double upgradeIncomeCost() const;

    // --- operations -----------------------------------------------------------------------
    void Open();
    void OnButtonSpeedClicked();
    void OnButtonCapacityClicked();
    void OnButtonIncomeClicked();

    // Raised when the panel starts to open and to close; the tutorial marks its "player
    // upgrade" step reached and closed from these.
    static inline engine::Event<> OnPanelOpened{"OnPlayerUpgradePanelOpened"};
    static inline engine::Event<> OnPanelClosed{"OnPlayerUpgradePanelClosed"};

private:
    UpgradePanelRows Rows() const override;
    void BindRowButtons() override;
};
