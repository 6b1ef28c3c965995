/*
 * Serves static callers from the scene instance's upgrade list, turning a type into a price, a
 * level or a power. Reads by type alone go through Require, which logs a miss, while the
 * base-tagged power does its own lookup and logging. Group gathers the upgrades that pass a type
 * test, and the affordability checks and the level reset run over its result.
 */
#include "economy/PermaUpgradeManager.h"

#include <string>

#include "economy/CurrencyManager.h"
#include "engine/core/Log.h"

// Null entries are skipped and the first match in list order wins, so the order of the list
// decides between two upgrades of one type.
PermaUpgrade* PermaUpgradeManager::GetUpgrade(UpgradeType type) {
    PermaUpgradeManager* m = Instance();
    if (!m) return nullptr;
    for (const auto& u : m->upgrades) {
        if (u && u->type == type) return u.get();
    }
    return nullptr;
}

// The base must match exactly; an upgrade of the type with another base tag is not used instead.
PermaUpgrade* PermaUpgradeManager::GetUpgrade(UpgradeType type, BaseType baseType) {
    PermaUpgradeManager* m = Instance();
    if (!m) return nullptr;
    for (const auto& u : m->upgrades) {
        if (u && u->type == type && u->baseType == baseType) return u.get();
    }
    return nullptr;
}

// A missing manager logs the same error as a missing upgrade, since GetUpgrade gives null for
// both.
PermaUpgrade* PermaUpgradeManager::Require(UpgradeType type) {
    PermaUpgrade* u = GetUpgrade(type);
    if (!u) engine::LogError(std::string("No permanent upgrade of type ") + ToString(type));
    return u;
}

double PermaUpgradeManager::GetPrice(UpgradeType type) {
    PermaUpgrade* u = Require(type);
    return u ? u->CurrentPrice() : 0.0;
}

int PermaUpgradeManager::GetLevel(UpgradeType type) {
    PermaUpgrade* u = Require(type);
    return u ? u->CurrentLevel() : 0;
}

double PermaUpgradeManager::GetPower(UpgradeType type) {
    PermaUpgrade* u = Require(type);
    return u ? u->CurrentPower() : 0.0;
}

double PermaUpgradeManager::GetPower(UpgradeType type, BaseType baseType) {
    PermaUpgrade* u = GetUpgrade(type, baseType);
    if (!u) {
        engine::LogError(std::string("No permanent upgrade of type ") + ToString(type) + " for " +
                         ToString(baseType));
        return 0.0;
    }
    return u->CurrentPower();
}

namespace {
std::vector<PermaUpgrade*> Group(bool (*inGroup)(UpgradeType)) {
    std::vector<PermaUpgrade*> out;
    PermaUpgradeManager* m = PermaUpgradeManager::Instance();
    if (!m) return out;
    for (const auto& u : m->upgrades) {
        if (u && inGroup(u->type)) out.push_back(u.get());
    }
    return out;
}
}  // namespace

std::vector<PermaUpgrade*> PermaUpgradeManager::playerUpgrades() {
    return Group(&IsPlayerUpgrade);
}

std::vector<PermaUpgrade*> PermaUpgradeManager::baseUpgrades() {
    return Group(&IsBaseUpgrade);
}

// A price equal to the balance counts: with 50 coins and prices of 80 and 50, the second gives
// true. An empty group gives false.
bool PermaUpgradeManager::CanAffordAny(bool (*inGroup)(UpgradeType)) {
    // The Coin balance, whatever the upgrade's own currency: prices in play are all coins.
    const double coins = CurrencyManager::GetAmount(CurrencyType::Coin);
    for (PermaUpgrade* u : Group(inGroup)) {
        if (u->CurrentPrice() <= coins) return true;
    }
    return false;
}

bool PermaUpgradeManager::CanAffordAnyPlayerUpgrade() {
    return CanAffordAny(&IsPlayerUpgrade);
}

bool PermaUpgradeManager::CanAffordAnyBaseUpgrade() {
    return CanAffordAny(&IsBaseUpgrade);
}

// ClearLevel leaves level 1 unlocked, so an upgrade still locked at level 0 is opened by this too.
void PermaUpgradeManager::ClearBaseUpgradeLevels() {
    for (PermaUpgrade* u : baseUpgrades()) u->ClearLevel();
}
