/*
 * Chooses the one purchase to walk to now. Next tries the kinds of purchase in a fixed order and
 * returns the first that is for sale, affordable and not skipped, so a later kind gets its turn
 * only when no earlier one qualifies. No choice is kept between calls: prices, levels and owned
 * drones are read from the game each time, and the items to pass over come from the caller.
 */
#include "app/bot/BotShop.h"

#include <array>
#include <vector>

#include "app/bot/BotView.h"
#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "characters/CharacterHandler.h"
#include "drones/WarDrone.h"
#include "drones/WarDroneBase.h"
#include "economy/BaseUpgradeDesk.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/PlayerUpgradeDesk.h"
#include "enemies/NukeBaseController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TypeSieve.h"
#include "game/session/SaveData.h"

namespace bot {
namespace {

int CapOf(UpgradeType type) {
    switch (type) {
        case UpgradeType::PlayerCapacity:
            return BotShop::kCapacityCap;
        case UpgradeType::PlayerSpeed:
            return BotShop::kSpeedCap;
        // Income pays for itself within a level; one more level of it per level played keeps
        // the coins coming as the strike's price climbs.
        case UpgradeType::PlayerIncome:
            return BotShop::kIncomeCap + SaveData::CurrentLevel();
        // The base's guns and wall start again at their first level on each level, against
        // zombies that grow in number: one more level of each for every second level played.
        default:
            // Whole division: saved levels 0 and 1 add nothing, 2 and 3 add one.
            return BotShop::kBaseUpgradeCap + SaveData::CurrentLevel() / 2;
    }
}

// The upgrade's price when it can be bought now, under the bot's cap.
std::optional<double> UpgradePrice(UpgradeType type, double coins) {
    PermaUpgrade* u = PermaUpgradeManager::GetUpgrade(type);
    // The cap is the level to stop at: with a cap of 4, an upgrade at level 3 is still bought and
    // one at level 4 is not.
    if (!u || !u->IsAvailable() || !u->CanUpgrade() || u->CurrentLevel() >= CapOf(type)) {
        return std::nullopt;
    }
    const double price = u->CurrentPrice();
    // Put this way round, the test also refuses a price that is not a number; `price > coins`
    // would let it through.
    if (!(price <= coins)) return std::nullopt;
    return price;
}

// A missing status counts as standing, so a thing without one is not ruled out here.
bool Standing(const BuildingStatus* status) {
    return !status || !status->IsDestroyed();
}

}  // namespace

std::string BotShop::ButtonName(UpgradeType type) {
    switch (type) {
        case UpgradeType::PlayerSpeed:
            return "ButtonSpeed";
        case UpgradeType::PlayerCapacity:
            return "ButtonCapacity";
        case UpgradeType::PlayerIncome:
            return "ButtonIncome";
        case UpgradeType::GunSpeed:
            return "ButtonGunSpeed";
        case UpgradeType::GunPower:
            return "ButtonGunPower";
        case UpgradeType::WallHealth:
            return "ButtonWallHealth";
    }
    return {};
}

// Next puts this text in the Purchase and also looks it up in `skipped`, so a caller's set has to
// hold exactly this form.
std::string BotShop::ItemName(UpgradeType type) {
    return std::string("upgrade ") + ToString(type);
}

// Finds the cheapest upgrade of one desk that UpgradePrice allows, or nothing. Only a strictly
// lower price replaces the best, so a tie goes to the one listed first: at 40, 30 and 30 the
// second is chosen.
std::optional<UpgradeType> BotShop::UpgradeToBuy(bool baseDesk, double coins) {
    static constexpr std::array<UpgradeType, 3> kBase = {
        UpgradeType::GunPower, UpgradeType::GunSpeed, UpgradeType::WallHealth};
    static constexpr std::array<UpgradeType, 3> kPlayer = {
        UpgradeType::PlayerCapacity, UpgradeType::PlayerSpeed, UpgradeType::PlayerIncome};
    std::optional<UpgradeType> best;
    double bestPrice = 0.0;
    for (UpgradeType t : baseDesk ? kBase : kPlayer) {
        if (auto price = UpgradePrice(t, coins); price && (!best || *price < bestPrice)) {
            best = t;
            bestPrice = *price;
        }
    }
    return best;
}

int BotShop::WarDronesOwned() {
    CharacterHandler* p = BotView::Player();
    int n = 0;
    if (p) {
        for (const auto& d : p->warDrones) n += d ? 1 : 0;
    }
    return n;
}

std::optional<Purchase> BotShop::Next(BaseController& base, double coins,
                                      const std::set<std::string>& skipped) {
    engine::GameObject* yard = base.gameObject();
    auto open = [&](const std::string& item) { return skipped.count(item) == 0; };
    // Only an empty list asks for a carrier, so the bot buys no second one while the first is
    // there.
    if (AICarrierArea* area = base.aiCarrierArea.get();
        area && area->aiList.empty() && Standing(area->status.get()) && area->isBuyable &&
        area->RemainingAmount() <= coins && open("carrier")) {
        return Purchase{BuyKind::Carrier, area->transform()->position(), area->RemainingAmount(),
                        "carrier"};
    }
    if (AITurretArea* area = base.aiTurretArea.get();
        area && !area->IsOpened() && !area->isDestroyed && area->RemainingAmount() <= coins &&
        open("helper turret")) {
        return Purchase{BuyKind::HelperTurret, area->transform()->position(),
                        area->RemainingAmount(), "helper turret"};
    }
    // Upgrades: the cheaper desk's cheapest first.
    std::optional<Purchase> desk;
    // Each desk puts forward its cheapest upgrade and the lower price wins: 50 at the base desk
    // against 30 at the player's picks the player's. At equal prices the base desk stays, being
    // looked at first.
    for (bool baseDesk : {true, false}) {
        auto type = UpgradeToBuy(baseDesk, coins);
        if (!type) continue;
        const double price = UpgradePrice(*type, coins).value_or(0.0);
        static const engine::TypeSieve<BaseUpgradeDesk> baseDesks;
        static const engine::TypeSieve<PlayerUpgradeDesk> playerDesks;
        UpgradeDesk* d = baseDesk ? static_cast<UpgradeDesk*>(baseDesks.FirstInChildren(*yard))
                                  : static_cast<UpgradeDesk*>(playerDesks.FirstInChildren(*yard));
        // UpgradeToBuy knows nothing of `skipped`, so when a desk's cheapest upgrade is skipped
        // the whole desk sits out, not just that upgrade.
        if (!d || !Standing(d->status.get()) || !open(ItemName(*type))) continue;
        if (!desk || price < desk->price) {
            desk = Purchase{baseDesk ? BuyKind::BaseDesk : BuyKind::PlayerDesk,
                            d->transform()->position(), price, ItemName(*type)};
        }
    }
    if (desk) return desk;
    if (WarDronesOwned() < kWarDroneCap) {
        static const engine::TypeSieve<WarDroneBase> padSieve;
        std::vector<WarDroneBase*> pads;
        padSieve.AllInChildren(*yard, pads);
        // The pads share one item name, so skipping "war drone" passes over all of them.
        for (WarDroneBase* pad : pads) {
            // A pad sells one drone; after the sale its trigger is off.
            const bool selling = pad->collider && pad->collider->enabled();
            if (selling && Standing(pad->status.get()) && pad->isUsable &&
                pad->remainingAmount() <= coins && open("war drone")) {
                return Purchase{BuyKind::WarDrone, pad->transform()->position(),
                                pad->remainingAmount(), "war drone"};
            }
        }
    }
    static const engine::TypeSieve<NukeBaseController> nukes;
    // Last in the order, so the strike is paid for only when nothing above can be bought.
    if (auto* nuke = nukes.FirstInChildren(*yard);
        nuke && nuke->TakesPayments() && nuke->remainingAmount() <= coins && open("strike")) {
        return Purchase{BuyKind::Strike, nuke->transform()->position(), nuke->remainingAmount(),
                        "strike"};
    }
    return std::nullopt;
}

}  // namespace bot
