/*
 * Keeps one upgrade button in step with its upgrade and sells a level on a click. Refresh picks
 * one of four looks from the upgrade's state, and the balance and purchase events run it again
 * when they concern this upgrade. A click pays, raises the levels and then announces the purchase,
 * which brings control back to Refresh through the button's own subscription. Awake connects the
 * click, while Initialize has to run before the button follows those events.
 */
#include "economy/UpgradeButton.h"

#include "economy/CurrencyManager.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/UpgradeReminderIndicator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/SoundManager.h"
#include "game/text/GameTexts.h"

void UpgradeButton::Awake() {
    if (engine::Button* b = button.get()) {
        clickSub_ = b->onClick.Subscribe([this] { OnButtonClick(); });
    }
}

void UpgradeButton::Initialize() {
    Refresh();
    currencySub_ = CurrencyManager::OnCurrencyValueChanged.Subscribe(
        [this](std::optional<CurrencyType> type) { OnCurrencyValueChange(type); });
    upgradeSub_ =
        PermaUpgradeManager::OnUpgrade.Subscribe([this](UpgradeType type) { OnUpgrade(type); });
}

void UpgradeButton::Refresh() {
    const PermaUpgrade* u = upgrade.get();
    if (!u) {
        engine::LogError("UpgradeButton " + gameObject()->name() + " has no upgrade");
        return;
    }
    if (!u->IsAvailable()) {
        SetUnavailable();
    } else if (!u->CanAfford()) {
        SetCannotAfford();
    } else if (u->CanUpgrade()) {
        SetAvailable();
    } else {
        SetMaxLevel();
    }
    // SetUnavailable does not pass through SetEnabled, so this call is what puts the badge away
    // for a locked upgrade.
    CheckIfRemindToUpgrade();
}

void UpgradeButton::OnUpgrade(UpgradeType type) {
    if (upgrade && upgrade->Type() == type) Refresh();
}

// An event without a currency type refreshes nothing, and neither does one for a currency other
// than the upgrade's own.
void UpgradeButton::OnCurrencyValueChange(std::optional<CurrencyType> type) {
    if (!upgrade || !type) return;
    const std::optional<CurrencyType> mine = upgrade->GetCurrencyType();
    if (mine && *mine == *type) Refresh();
}

void UpgradeButton::SetShown(const engine::Component* c, bool shown) {
    // A component sitting on the button's own object is skipped, since deactivating that object
    // would hide the whole button.
    if (c && c->gameObject() != gameObject()) c->gameObject()->SetActive(shown);
}

void UpgradeButton::SetUnavailable() {
    ApplyUpgradeSprite(backgroundImage.get(), backgroundUnavailable);
    SetShown(currencyIcon.get(), false);
    SetShown(upgradeIcon.get(), false);
    SetShown(levelText.get(), false);
    SetShown(priceText.get(), false);
    SetShown(upgradeNameText.get(), false);
    if (engine::Button* b = button.get()) b->SetInteractable(false);
}

void UpgradeButton::SetEnabled(bool isOn) {
    // SetUnavailable may have hidden these parts, so the other looks have to show them again.
    SetShown(currencyIcon.get(), true);
    SetShown(upgradeIcon.get(), true);
    SetShown(levelText.get(), true);
    SetShown(priceText.get(), true);
    SetShown(upgradeNameText.get(), true);
    ApplyUpgradeSprite(backgroundImage.get(), isOn ? backgroundOn : backgroundOff);
    ApplyUpgradeSprite(currencyIcon.get(), isOn ? currencyOn : currencyOff);
    if (engine::Button* b = button.get()) b->SetInteractable(isOn);
    CheckIfRemindToUpgrade();
}

void UpgradeButton::SetCannotAfford() {
    SetEnabled(false);
    if (levelText) levelText->SetText(upgrade->LevelText());
    if (priceText) priceText->SetText(upgrade->PriceText());
}

// Shares the off look with an unaffordable upgrade; only the price text tells the two apart.
void UpgradeButton::SetMaxLevel() {
    SetEnabled(false);
    if (levelText) levelText->SetText(upgrade->LevelText());
    if (priceText) priceText->SetText(GameTexts::Get("desk.max"));
}

void UpgradeButton::SetAvailable() {
    SetEnabled(true);
    if (levelText) levelText->SetText(upgrade->LevelText());
    if (priceText) priceText->SetText(upgrade->PriceText());
}

void UpgradeButton::CheckIfRemindToUpgrade() {
    UpgradeReminderIndicator* badge = UpgradeReminderSc.get();
    if (!badge || !upgrade) return;
    const bool remind = upgrade->CanAfford() && upgrade->CanUpgrade() && upgrade->IsAvailable();
    badge->gameObject()->SetActive(remind);
    if (remind) badge->PlayReminderAnimation();
}

void UpgradeButton::OnButtonClick() {
    const PermaUpgrade* u = upgrade.get();
    if (!u || !u->CanAfford()) return;
    // A finished upgrade is never bought again, whatever the button shows.
    if (!u->CanUpgrade()) return;
    const UpgradeType type = u->Type();
    // CurrentPrice is read before the level goes up, so the charge is for the same level that
    // CanAfford has just tested.
    CurrencyManager::CurrencyAdd(-u->CurrentPrice(), u->GetCurrencyType());
    u->SetCurrentLevel(u->CurrentLevel() + 1);
    // Connected upgrades are held weakly: one that no longer exists or is finished is passed over,
    // and none of them is charged.
    for (const auto& weak : u->ConnectedUpgrades()) {
        if (std::shared_ptr<PermaUpgrade> c = weak.lock(); c && c->CanUpgrade()) {
            c->SetCurrentLevel(c->CurrentLevel() + 1);
        }
    }
    if (OnUpgradeButtonPressed) OnUpgradeButtonPressed();
    SoundManager::PlaySound(Sounds::Purchase);
    // Comes last so that listeners, this button among them once initialised, read the raised
    // levels.
    PermaUpgradeManager::OnUpgrade.Invoke(type);
}
