// One permanent upgrade as set in data/upgrades.json: what it improves, its level (stored
// under its id), and the price and power curves over the level. The game reads the power
// (a speed, a capacity, a coin value, a shooting interval, a damage, a wall's health) through
// PermaUpgradeManager::GetPower.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/CurrencyTypes.h"
#include "economy/UpgradeTypes.h"
#include "engine/anim/AnimationCurve.h"
#include "game/SharedTypes.h"

class PermaUpgrade {
public:
    virtual ~PermaUpgrade() = default;

    // --- settings, in the asset's order -----------------------------------------------------
    std::string id;  // the preference key of the level
    UpgradeType type = UpgradeType::PlayerSpeed;
    std::string upgradeName;
    CurrencyType currencyType = CurrencyType::Coin;
    // Starts locked at level 0 and is first bought at unlockPrice.
    bool isUnlockable = true;
    UpgradeIncreaseType priceIncreaseType = UpgradeIncreaseType::Linear;
    UpgradeIncreaseType powerIncreaseType = UpgradeIncreaseType::Linear;
    int maxLevel = 10;
    int availableAtLevel = 0;  // first (0-based) game level where it may be bought
    // Raised one level for free whenever this one is bought through a menu button.
    std::vector<std::weak_ptr<PermaUpgrade>> connectedUpgrades;
    BaseType baseType = BaseType::None;
    double linearPriceIncrease = 0.0;
    double exponentialPriceModifier = 1.0;
    engine::AnimationCurve customPriceCurve;
    double unlockPrice = 0.0;
    double upgradeBasePrice = 0.0;
    double linearPowerIncrease = 0.0;
    engine::AnimationCurve customPowerCurve;
    double exponentialPowerModifier = 1.0;
    double upgradeBasePower = 0.0;
    std::string levelTextFormat = "{0}";
    std::string upgradeTextFormat = "{0}";
    std::string priceTextFormat = "{0}";
    std::string upgradeButtonIcon;

    // --- level -------------------------------------------------------------------------------
    // The stored level; absent: 0 for an unlockable upgrade (locked), 1 otherwise.
    int CurrentLevel() const;
    void SetCurrentLevel(int level) const;
    // Back to level 1, unlocked.
    void ClearLevel() const;

    // --- curves and texts ----------------------------------------------------------------------
    virtual double CalculateUnlockPrice() const;
    virtual double CalculateCurrentPrice() const;
    virtual double CalculateCurrentPower() const;
    // The unlock price and power 0 while locked; the curves otherwise.
    virtual double CurrentPrice() const;
    virtual double CurrentPower() const;
    virtual std::string LevelText() const;
    virtual std::string UpgradeText() const;
    virtual std::string PriceText() const;
    virtual std::string UpgradeNameText() const;
    // The saved game level has reached availableAtLevel.
    virtual bool IsAvailable() const;
    virtual bool CanUpgrade() const;
    // CurrentPrice is covered by the balance of currencyType.
    virtual bool CanAfford() const;

    UpgradeType Type() const { return type; }
    BaseType GetBaseType() const { return baseType; }
    std::optional<CurrencyType> GetCurrencyType() const { return currencyType; }
    int AvailableAtLevel() const { return availableAtLevel; }
    const std::vector<std::weak_ptr<PermaUpgrade>>& ConnectedUpgrades() const {
        return connectedUpgrades;
    }
    const std::string& UpgradeButtonIcon() const { return upgradeButtonIcon; }

    bool isPriceLinear() const { return priceIncreaseType == UpgradeIncreaseType::Linear; }
    bool isPriceExponential() const {
        return priceIncreaseType == UpgradeIncreaseType::Exponential;
    }
    bool isPriceCustom() const { return priceIncreaseType == UpgradeIncreaseType::Custom; }
    bool isPowerLinear() const { return powerIncreaseType == UpgradeIncreaseType::Linear; }
    bool isPowerExponential() const {
        return powerIncreaseType == UpgradeIncreaseType::Exponential;
    }
    bool isPowerCustom() const { return powerIncreaseType == UpgradeIncreaseType::Custom; }

    // The curves at any level (the desks and tests show the next level's values).
    double PriceAt(int level) const;
    double PowerAt(int level) const;
};
