// A button of the main menu's upgrade list, bound to one upgrade: shows its level and price,
// buys one level when tapped and affordable (raising its connected upgrades one level for
// free), and carries a swinging reminder badge while the upgrade can be bought. It follows
// the balance and the purchases made through other buttons by itself once initialised.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "economy/CurrencyTypes.h"
#include "economy/UpgradeDeskPanel.h"
#include "economy/UpgradeTypes.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine
class PermaUpgrade;
class UpgradeReminderIndicator;

class UpgradeButton : public engine::Component {
    LW_COMPONENT(UpgradeButton)

    // --- scene settings, in order ---------------------------------------------------------
    std::shared_ptr<PermaUpgrade> upgrade;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> backgroundImage, currencyIcon, upgradeIcon;
    UpgradeSprite backgroundOn{"upgrade_button_on", {0.25f, 0.72f, 0.3f, 1.f}};
    UpgradeSprite backgroundOff{"upgrade_button_off", {0.42f, 0.44f, 0.48f, 1.f}};
    // The price tag behind the price.
    UpgradeSprite currencyOn{"price_tag", {0.16f, 0.45f, 0.2f, 1.f}};
    UpgradeSprite currencyOff{"price_tag", {0.3f, 0.31f, 0.34f, 1.f}};
    UpgradeSprite backgroundUnavailable{"upgrade_button_locked", {0.22f, 0.23f, 0.26f, 0.9f}};
    engine::Ref<engine::Label> levelText, priceText, upgradeNameText;
    engine::Ref<UpgradeReminderIndicator> UpgradeReminderSc;
    // After each purchase through this button.
    std::function<void()> OnUpgradeButtonPressed;

    const PermaUpgrade* Upgrade() const { return upgrade.get(); }

    // --- operations -----------------------------------------------------------------------
    // Refreshes, and listens to balance changes and menu purchases (once: a second call
    // replaces the first listeners).
    void Initialize();
    void Refresh();
    void OnUpgrade(UpgradeType type);
    void OnCurrencyValueChange(std::optional<CurrencyType> type);
    void SetUnavailable();
    void SetCannotAfford();
    void SetMaxLevel();
    void SetAvailable();
    void SetEnabled(bool isOn);
    void CheckIfRemindToUpgrade();
    void OnButtonClick();

    void Awake() override;

private:
    void SetShown(const engine::Component* c, bool shown);
    engine::Subscription clickSub_, currencySub_, upgradeSub_;
};
