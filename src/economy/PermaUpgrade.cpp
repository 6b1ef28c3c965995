/*
 * Works out an upgrade's level, price, power and texts on demand, caching none of them. The level
 * is kept in Prefs under the upgrade's id, and one shared curve function turns it into a price or
 * a power. Level 0 of an unlockable upgrade is its locked state, where the unlock price and a
 * power of 0 take the place of the curves.
 */
#include "economy/PermaUpgrade.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "economy/CurrencyManager.h"
#include "engine/core/NumberChars.h"
#include "engine/prefs/Prefs.h"
#include "game/session/SaveData.h"
#include "toolkit/math/KorvelMathExtensions.h"

namespace {
// The search resumes behind the inserted value, so a "{0}" inside that value is not filled again
// and the loop ends.
std::string Fill(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    for (std::size_t at = out.find("{0}"); at != std::string::npos;
         at = out.find("{0}", at + value.size())) {
        out.replace(at, 3, value);
    }
    return out;
}

// The shortest text that reads back as the same double ("0.75", "22.5", "100").
std::string DefaultRendering(double v) {
    return engine::ShortestText(v);
}

// `base` belongs to level 0, not 1: Linear with base 0.7 and step 0.05 gives 0.75 at level 1, and
// Exponential with base 40 and modifier 1.3 gives 52.
double Curve(UpgradeIncreaseType kind, double base, double linear, double modifier,
             const engine::AnimationCurve& custom, int level) {
    switch (kind) {
        case UpgradeIncreaseType::Linear:
            return base + linear * level;
        case UpgradeIncreaseType::Exponential:
            return base * KorvelMathExtensions::Pow(modifier, level);
        case UpgradeIncreaseType::Custom:
            return custom.Evaluate(static_cast<float>(level));
    }
    return 0.0;
}
}  // namespace

int PermaUpgrade::CurrentLevel() const {
    // An id never saved starts at 0, locked, if it is unlockable, and at 1 otherwise.
    return engine::Prefs::GetInt(id, isUnlockable ? 0 : 1);
}

void PermaUpgrade::SetCurrentLevel(int level) const {
    engine::Prefs::SetInt(id, level);
}

void PermaUpgrade::ClearLevel() const {
    engine::Prefs::SetInt(id, 1);
}

double PermaUpgrade::PriceAt(int level) const {
    return Curve(priceIncreaseType, upgradeBasePrice, linearPriceIncrease, exponentialPriceModifier,
                 customPriceCurve, level);
}

double PermaUpgrade::PowerAt(int level) const {
    return Curve(powerIncreaseType, upgradeBasePower, linearPowerIncrease, exponentialPowerModifier,
                 customPowerCurve, level);
}

double PermaUpgrade::CalculateUnlockPrice() const {
    return unlockPrice;
}
double PermaUpgrade::CalculateCurrentPrice() const {
    return PriceAt(CurrentLevel());
}
double PermaUpgrade::CalculateCurrentPower() const {
    return PowerAt(CurrentLevel());
}

double PermaUpgrade::CurrentPrice() const {
    if (isUnlockable && CurrentLevel() == 0) return CalculateUnlockPrice();
    return CalculateCurrentPrice();
}

double PermaUpgrade::CurrentPower() const {
    if (isUnlockable && CurrentLevel() == 0) return 0.0;
    return CalculateCurrentPower();
}

std::string PermaUpgrade::LevelText() const {
    return Fill(levelTextFormat, std::to_string(CurrentLevel()));
}

std::string PermaUpgrade::UpgradeText() const {
    return Fill(upgradeTextFormat, DefaultRendering(CurrentPower()));
}

std::string PermaUpgrade::PriceText() const {
    // Large enough for any finite double without decimals, which has at most 309 digits and a
    // sign.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::round(CurrentPrice()));  // halves away from 0
    std::string text = buf;
    // A price such as -0.3 rounds to negative zero, which prints with its sign.
    if (text == "-0") text = "0";
    return Fill(priceTextFormat, text);
}

std::string PermaUpgrade::UpgradeNameText() const {
    return upgradeName;
}

bool PermaUpgrade::IsAvailable() const {
    return SaveData::CurrentLevel() >= availableAtLevel;
}

bool PermaUpgrade::CanUpgrade() const {
    // Looks at the level alone; price and availability are separate tests.
    return CurrentLevel() < maxLevel;
}

bool PermaUpgrade::CanAfford() const {
    // An amount equal to the price is enough. While the upgrade is locked, this tests the unlock
    // price.
    return CurrentPrice() <= CurrencyManager::GetAmount(currencyType);
}
