// The panel of the base desks: buys the base upgrades (gun speed, gun power, wall health) with
// coins. The same three upgrades are sold at every base; the desk names its base when it opens
// the panel. Otherwise it behaves like PlayerUpgradePanel (both are UpgradeDeskPanels).
#pragma once

#include "economy/UpgradeDeskPanel.h"
#include "game/SharedTypes.h"

class BaseUpgradePanel : public UpgradeDeskPanel<BaseUpgradePanel> {
    LW_COMPONENT(BaseUpgradePanel)

    // --- scene settings (root, hidden button and button looks: UpgradeDeskPanel) ----------
    engine::Ref<engine::Button> buttonGunSpeed, buttonGunPower, buttonWallHealth;
    engine::Ref<engine::Label> gunSpeedPriceText, gunSpeedLevelText, gunPowerPriceText,
        gunPowerLevelText, wallHealthPriceText, wallHealthLevelText;

    // --- run-time -------------------------------------------------------------------------
    // The base of the desk that opened the panel last.
    BaseType baseType = BaseType::None;

    // Asked of the registry every time.
    static const PermaUpgrade* currentSpeedUpgrade();
    static const PermaUpgrade* currentPowerUpgrade();
    static const PermaUpgrade* currentHealthUpgrade();

    // --- operations -----------------------------------------------------------------------
    void Open(BaseType deskBase);
    void OnButtonGunSpeedClicked();
    void OnButtonGunPowerClicked();
    void OnButtonWallHealthClicked();

    // Raised when the panel starts to open and to close; the tutorial marks its "base
    // upgrade" step reached and closed from these.
    static inline engine::Event<> OnPanelOpened{"OnBaseUpgradePanelOpened"};
    static inline engine::Event<> OnPanelClosed{"OnBaseUpgradePanelClosed"};

private:
    UpgradePanelRows Rows() const override;
    void BindRowButtons() override;
};
