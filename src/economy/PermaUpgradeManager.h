// The registry of the permanent upgrades, through which the game reads them by type. Lives in
// the game scene. The first upgrade of a type serves every base; the base-tagged lookups are
// there for content that tags upgrades per base.
#pragma once

#include <memory>
#include <vector>

#include "economy/PermaUpgrade.h"
#include "economy/UpgradeTypes.h"
#include "engine/core/Event.h"
#include "game/SharedTypes.h"
#include "toolkit/singleton/MonoSingleton.h"

class PermaUpgradeManager : public MonoSingleton<PermaUpgradeManager> {
    LW_COMPONENT(PermaUpgradeManager)

    // Every upgrade of the game; the assets are shared, read-only, between scene loads.
    std::vector<std::shared_ptr<PermaUpgrade>> upgrades;

    // Raised when a menu button buys an upgrade.
    static inline engine::Event<UpgradeType> OnUpgrade{"OnUpgrade", {"type"}};

    // Same-frame borrows; none when no upgrade of that type (and base) is registered.
    static PermaUpgrade* GetUpgrade(UpgradeType type);
    static PermaUpgrade* GetUpgrade(UpgradeType type, BaseType baseType);
    // Through GetUpgrade(type). A missing upgrade is logged and gives 0.
    static double GetPrice(UpgradeType type);
    static int GetLevel(UpgradeType type);
    static double GetPower(UpgradeType type);
    static double GetPower(UpgradeType type, BaseType baseType);

    // The upgrades of each group, in list order.
    static std::vector<PermaUpgrade*> playerUpgrades();
    static std::vector<PermaUpgrade*> baseUpgrades();
    // Some upgrade of the group costs no more than the Coin balance (levels not considered).
    static bool CanAffordAnyPlayerUpgrade();
    static bool CanAffordAnyBaseUpgrade();

    // A won level: gun speed, gun power and wall health back to level 1.
    static void ClearBaseUpgradeLevels();

private:
    static PermaUpgrade* Require(UpgradeType type);
    static bool CanAffordAny(bool (*inGroup)(UpgradeType));
};
