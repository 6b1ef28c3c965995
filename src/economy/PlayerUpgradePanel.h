// The panel of the player desk: buys the character's upgrades (speed, capacity, income) with
// coins. It pops up when the player stands on the desk with the finger lifted and pops away
// when the player walks off (PlayerUpgradeDesk); while shown, its buttons follow the balance
// every frame and a finished upgrade reads "MAX".
#pragma once

#include <memory>

#include "economy/UpgradeDeskPanel.h"
#include "engine/core/Event.h"
#include "engine/scene/Transform.h"
#include "toolkit/singleton/MonoSingleton.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class PermaUpgrade;

class PlayerUpgradePanel : public MonoSingleton<PlayerUpgradePanel> {
    LW_COMPONENT(PlayerUpgradePanel)

    // --- scene settings -------------------------------------------------------------------
    engine::Ref<engine::Transform> root;  // the visual; inactive while closed
    engine::Ref<engine::Button> buttonSpeed, buttonCapacity, buttonIncome;
    engine::Ref<engine::Button> hiddenButton;  // around the card: closes the panel
    UpgradeSprite buttonDisableSprite{"button_disable", {0.42f, 0.44f, 0.48f, 1.f}};
    UpgradeSprite buttonDefaultSprite{"button_default", {0.25f, 0.72f, 0.3f, 1.f}};
    engine::Ref<engine::Label> speedPriceText, speedLevelText, capacityPriceText, capacityLevelText,
        incomePriceText, incomeLevelText;
    // The upgrades it sells; unset ones are looked up in the registry by type.
    std::shared_ptr<PermaUpgrade> speedUpgrade, capacityUpgrade, incomeUpgrade;

    // --- run-time -------------------------------------------------------------------------
    UpgradePanelPopper popper;
    bool isOpening() const { return popper.isOpening; }
    bool isClosing() const { return popper.isClosing; }

    const PermaUpgrade* SpeedUpgrade() const;
    const PermaUpgrade* CapacityUpgrade() const;
    const PermaUpgrade* IncomeUpgrade() const;
    double upgradeSpeedCost() const;
    double upgradeCapacityCost() const;
    double upgradeIncomeCost() const;

    // --- operations -----------------------------------------------------------------------
    void Open();
    void Close();
    bool IsShown() const;
    void CheckButtons();
    void ButtonsMaxCheck();
    void FillPriceTexts();
    void SetLevelTexts();
    void OnButtonSpeedClicked();
    void OnButtonCapacityClicked();
    void OnButtonIncomeClicked();
    void OnHiddenButtonClicked();

    // Raised when the panel starts to open and to close; the tutorial marks its "player
    // upgrade" step reached and closed from these.
    static inline engine::Event<> OnPanelOpened{"OnPlayerUpgradePanelOpened"};
    static inline engine::Event<> OnPanelClosed{"OnPlayerUpgradePanelClosed"};

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    UpgradePanelRows Rows() const;
    void Buy(int row);
    std::vector<engine::Subscription> subscriptions_;
};
