// The panel of the base desks: buys the base upgrades (gun speed, gun power, wall health) with
// coins. The same three upgrades are sold at every base; the desk names its base when it opens
// the panel. Otherwise it behaves like PlayerUpgradePanel.
#pragma once

#include "economy/UpgradeDeskPanel.h"
#include "engine/core/Event.h"
#include "engine/scene/Transform.h"
#include "game/SharedTypes.h"
#include "toolkit/singleton/MonoSingleton.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class PermaUpgrade;

class BaseUpgradePanel : public MonoSingleton<BaseUpgradePanel> {
    LW_COMPONENT(BaseUpgradePanel)

    // --- scene settings -------------------------------------------------------------------
    engine::Ref<engine::Transform> root;  // the visual; inactive while closed
    engine::Ref<engine::Button> buttonGunSpeed, buttonGunPower, buttonWallHealth;
    engine::Ref<engine::Button> hiddenButton;  // around the card: closes the panel
    UpgradeSprite buttonDisableSprite{"button_disable", {0.42f, 0.44f, 0.48f, 1.f}};
    UpgradeSprite buttonDefaultSprite{"button_default", {0.25f, 0.72f, 0.3f, 1.f}};
    engine::Ref<engine::Label> gunSpeedPriceText, gunSpeedLevelText, gunPowerPriceText,
        gunPowerLevelText, wallHealthPriceText, wallHealthLevelText;

    // --- run-time -------------------------------------------------------------------------
    UpgradePanelPopper popper;
    bool isOpening() const { return popper.isOpening; }
    bool isClosing() const { return popper.isClosing; }
    // The base of the desk that opened the panel last.
    BaseType baseType = BaseType::None;

    // Asked of the registry every time.
    static const PermaUpgrade* currentSpeedUpgrade();
    static const PermaUpgrade* currentPowerUpgrade();
    static const PermaUpgrade* currentHealthUpgrade();

    // --- operations -----------------------------------------------------------------------
    void Open(BaseType deskBase);
    void Close();
    bool IsShown() const;
    void CheckButtons();
    void ButtonsMaxCheck();
    void FillPriceTexts();
    void SetLevelTexts();
    void OnButtonGunSpeedClicked();
    void OnButtonGunPowerClicked();
    void OnButtonWallHealthClicked();
    void OnHiddenButtonClicked();

    // Raised when the panel starts to open and to close; the tutorial marks its "base
    // upgrade" step reached and closed from these.
    static inline engine::Event<> OnPanelOpened{"OnBaseUpgradePanelOpened"};
    static inline engine::Event<> OnPanelClosed{"OnBaseUpgradePanelClosed"};

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    UpgradePanelRows Rows() const;
    void Buy(int row);
    std::vector<engine::Subscription> subscriptions_;
};
