// How the bot spends its coins, by one fixed priority, in the base it stands in:
//   1. a carrier (the base's first; it brings the main turret's boxes),
//   2. the helper turret (a shooter on the base's second gun),
//   3. upgrades, cheapest first, while each is under its cap (gun power, fire rate and wall
//      health up to level kBaseUpgradeCap and one more for every second level played;
//      capacity and speed up to their caps; income up to kIncomeCap and one level more for
//      every level played),
//   4. war drones, up to kWarDroneCap in all,
//   5. the strike, once its whole price is in hand; after that every coin is saved for it.
// A purchase is only walked to when the coins cover all of what is left to pay, so no half-paid
// pad is left behind when a base falls. A pad that takes nothing for five seconds is left alone
// for a minute (BotPlayer), so a broken pad cannot hold the bot.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <set>
#include <string>

#include "economy/UpgradeTypes.h"
#include "game/SharedTypes.h"

class BaseController;

namespace bot {

enum class BuyKind { Carrier, HelperTurret, BaseDesk, PlayerDesk, WarDrone, Strike };

struct Purchase {
    BuyKind kind = BuyKind::Carrier;
    glm::vec3 where{0.f};
    double price = 0.0;
    std::string item;  // the report's name for it
};

class BotShop {
public:
    static constexpr int kBaseUpgradeCap = 5;
    static constexpr int kCapacityCap = 4;
    static constexpr int kSpeedCap = 3;
    static constexpr int kIncomeCap = 3;
    static constexpr int kWarDroneCap = 2;

    // The next thing to buy with `coins` in the base, or none; items named in `skipped` are
    // passed over (a pad that would not take the coins).
    static std::optional<Purchase> Next(BaseController& base, double coins,
                                        const std::set<std::string>& skipped = {});
    // The upgrade to buy at an open desk panel of that kind (base or player), or none.
    static std::optional<UpgradeType> UpgradeToBuy(bool baseDesk, double coins);
    // "Button<row>" of the upgrade's row on its panel.
    static std::string ButtonName(UpgradeType type);
    static std::string ItemName(UpgradeType type);
    static int WarDronesOwned();
};

}  // namespace bot
