/*
 * Checks a single upgrade's price, power, level and texts, and the registry that looks upgrades up
 * by type and base. The level is kept in prefs under the upgrade's id, not in the object, so price
 * and power are worked out from whatever level is stored at the time. Upgrades are built in code
 * with just the fields a test needs. The registry test puts its own list into the manager and then
 * goes through the static lookups, so the fixture has to have built that manager.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EconomyFixture.h"
#include "engine/core/Log.h"
#include "game/session/SaveData.h"

namespace {
// Fields not set here keep their defaults. Two upgrades made with the same id share one stored
// level, so ids must differ unless sharing is what is being tested.
std::shared_ptr<PermaUpgrade> Upgrade(const char* id, UpgradeType type, bool unlockable) {
    auto u = std::make_shared<PermaUpgrade>();
    u->id = id;
    u->type = type;
    u->isUnlockable = unlockable;
    return u;
}
}  // namespace

TEST_F(EconomyFixture, PriceAndPowerTablesForEachCurveKind) {
    auto linear = Upgrade("L", UpgradeType::PlayerSpeed, false);
    // Linear means base plus level times increment: at level 2 the price is 100 + 2 * 50 = 200 and
    // the power 1 + 2 * 0.25 = 1.5.
    linear->priceIncreaseType = UpgradeIncreaseType::Linear;
    linear->upgradeBasePrice = 100;
    linear->linearPriceIncrease = 50;
    linear->powerIncreaseType = UpgradeIncreaseType::Linear;
    linear->upgradeBasePower = 1;
    linear->linearPowerIncrease = 0.25;

    auto expo = Upgrade("E", UpgradeType::GunPower, false);
    // Exponential means the base multiplied by the modifier once per level: at level 3 the price
    // is 10 * 1.5 * 1.5 * 1.5 = 33.75. A modifier below 1 makes the value fall, so the power goes
    // from 2 to 0.25.
    expo->priceIncreaseType = UpgradeIncreaseType::Exponential;
    expo->upgradeBasePrice = 10;
    expo->exponentialPriceModifier = 1.5;
    expo->powerIncreaseType = UpgradeIncreaseType::Exponential;
    expo->upgradeBasePower = 2;
    expo->exponentialPowerModifier = 0.5;

    auto custom = Upgrade("C", UpgradeType::GunSpeed, false);
    custom->priceIncreaseType = UpgradeIncreaseType::Custom;
    // The curve is read at the level itself: from 10 at level 0 to 110 at level 10, level 5 gives
    // 60. Level 20 lies past the last key and keeps that key's 110.
    custom->customPriceCurve = engine::AnimationCurve::Linear(0.f, 10.f, 10.f, 110.f);
    custom->powerIncreaseType = UpgradeIncreaseType::Custom;
    custom->customPowerCurve = engine::AnimationCurve::Constant(0.f, 5.f, 0.4f);

    struct Row {
        const PermaUpgrade* u;
        int level;
        double price, power;
    };
    const Row rows[] = {
        {linear.get(), 1, 150, 1.25}, {linear.get(), 2, 200, 1.5}, {linear.get(), 0, 100, 1},
        {expo.get(), 0, 10, 2},       {expo.get(), 2, 22.5, 0.5},  {expo.get(), 3, 33.75, 0.25},
        {custom.get(), 1, 20, 0.4},   {custom.get(), 5, 60, 0.4},  {custom.get(), 20, 110, 0.4},
    };
    for (const Row& r : rows) {
        // Works through a pointer to const because the level goes to prefs. Rows of one upgrade
        // overwrite each other's level, so it has to be set before each reading.
        r.u->SetCurrentLevel(r.level);
        EXPECT_NEAR(r.u->CurrentPrice(), r.price, 1e-4) << r.u->id << " level " << r.level;
        EXPECT_NEAR(r.u->CurrentPower(), r.power, 1e-6) << r.u->id << " level " << r.level;
    }
    // The exponent is a repeated product: exact, not a library power's approximation.
    expo->SetCurrentLevel(2);
    // Compared without tolerance, with the factors in the same order, since doubles may round
    // differently in another order.
    EXPECT_EQ(expo->CurrentPrice(), 10.0 * 1.5 * 1.5);
}

TEST_F(EconomyFixture, LockedUpgradesAndLevelsSavedUnderTheirId) {
    auto u = Upgrade("WallUpgrade", UpgradeType::WallHealth, true);
    u->unlockPrice = 30;
    u->upgradeBasePrice = 100;
    u->linearPriceIncrease = 50;
    u->upgradeBasePower = 80;
    u->linearPowerIncrease = 20;
    u->maxLevel = 3;
    // No stored level: locked at 0, sold at the unlock price, no power.
    EXPECT_EQ(u->CurrentLevel(), 0);
    EXPECT_DOUBLE_EQ(u->CurrentPrice(), 30.0);
    EXPECT_DOUBLE_EQ(u->CurrentPower(), 0.0);
    EXPECT_EQ(Upgrade("Other", UpgradeType::GunPower, false)->CurrentLevel(), 1);

    // A purchase raises the level by one. Going from 0 to 1 unlocks the upgrade, and the normal
    // formulas take over: price 100 + 50 = 150, power 80 + 20 = 100.
    u->SetCurrentLevel(u->CurrentLevel() + 1);
    // The fallback of -1 can't be mistaken for a stored level, so this shows that the key was
    // really written.
    EXPECT_EQ(engine::Prefs::GetInt("WallUpgrade", -1), 1);
    EXPECT_DOUBLE_EQ(u->CurrentPrice(), 150.0);
    EXPECT_DOUBLE_EQ(u->CurrentPower(), 100.0);
    u->SetCurrentLevel(3);
    // Another asset with the same id (the next run) reads the stored level.
    auto again = Upgrade("WallUpgrade", UpgradeType::WallHealth, true);
    EXPECT_EQ(again->CurrentLevel(), 3);
    EXPECT_FALSE(u->CanUpgrade());
    // A stored level may lie above the maximum of 3, for instance after the data lowered it.
    // CanUpgrade must then still say no, so testing for equality with the maximum would not do.
    u->SetCurrentLevel(5);
    EXPECT_FALSE(u->CanUpgrade());
    u->SetCurrentLevel(2);
    EXPECT_TRUE(u->CanUpgrade());
    // Cleared means level 1, still unlocked.
    u->ClearLevel();
    // The level is set to 1 and not erased: with no stored value this unlockable upgrade would
    // fall back to 0 and be locked again.
    EXPECT_EQ(again->CurrentLevel(), 1);
}

TEST_F(EconomyFixture, TextsAvailabilityAndAffordability) {
    auto u = Upgrade("Speed", UpgradeType::PlayerSpeed, false);
    // The price text rounds 9.6 to "10", but affordability goes by the exact price: 9.5 is refused
    // and 9.6 accepted, although the button reads 10.
    u->upgradeBasePrice = 9.6;
    u->upgradeBasePower = 0.7;
    u->linearPowerIncrease = 0.05;
    u->priceTextFormat = "{0}";
    u->levelTextFormat = "LV {0}";
    u->upgradeTextFormat = "x{0}";
    u->availableAtLevel = 2;
    EXPECT_EQ(u->PriceText(), "10");
    EXPECT_EQ(u->LevelText(), "LV 1");
    // Level 1 already includes one increment: 0.7 + 0.05 = 0.75.
    EXPECT_EQ(u->UpgradeText(), "x0.75");

    for (int level : {0, 1}) {
        SaveData::SetCurrentLevel(level);
        EXPECT_FALSE(u->IsAvailable()) << level;
    }
    SaveData::SetCurrentLevel(2);
    EXPECT_TRUE(u->IsAvailable());

    CurrencyManager::CurrencyAdd(9.5);
    EXPECT_FALSE(u->CanAfford());
    CurrencyManager::CurrencyAdd(0.1);
    EXPECT_TRUE(u->CanAfford());  // a balance equal to the price suffices
}

TEST_F(EconomyFixture, TheRegistryFindsUpgradesByTypeAndResetsTheBaseGroup) {
    auto speed = Upgrade("Speed", UpgradeType::PlayerSpeed, false);
    speed->upgradeBasePrice = 500;
    auto gunA = Upgrade("GunA", UpgradeType::GunPower, false);
    gunA->baseType = BaseType::Base1;
    gunA->upgradeBasePower = 10;
    gunA->upgradeBasePrice = 40;
    auto gunB = Upgrade("GunB", UpgradeType::GunPower, false);
    gunB->baseType = BaseType::Base2;
    gunB->upgradeBasePower = 99;
    PermaUpgradeManager* m = PermaUpgradeManager::Instance();
    ASSERT_NE(m, nullptr);
    // The manager shares ownership of the upgrades, so the local pointers still see the same
    // objects. Order counts for the group lists compared below.
    m->upgrades = {speed, gunA, gunB};

    // Two upgrades have the type GunPower. Without a base the lookup gives the one of Base1, and
    // the other has to be asked for by its base.
    EXPECT_EQ(PermaUpgradeManager::GetUpgrade(UpgradeType::GunPower), gunA.get());
    EXPECT_EQ(PermaUpgradeManager::GetUpgrade(UpgradeType::GunPower, BaseType::Base2), gunB.get());
    EXPECT_DOUBLE_EQ(PermaUpgradeManager::GetPower(UpgradeType::GunPower, BaseType::Base2), 99);
    EXPECT_EQ(PermaUpgradeManager::GetUpgrade(UpgradeType::GunPower, BaseType::Base3), nullptr);
    EXPECT_EQ(PermaUpgradeManager::playerUpgrades(), (std::vector<PermaUpgrade*>{speed.get()}));
    EXPECT_EQ(PermaUpgradeManager::baseUpgrades(),
              (std::vector<PermaUpgrade*>{gunA.get(), gunB.get()}));

    {
        // Captures just this one lookup, so the count of 1 means that a single missing upgrade
        // logs a single error, while the caller gets a power of 0.
        engine::LogCapture log;
        EXPECT_DOUBLE_EQ(PermaUpgradeManager::GetPower(UpgradeType::WallHealth), 0.0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "WallHealth"), 1);
    }

    // The 40 coins equal gunA's price and fall far short of the 500 for speed, so the two groups
    // must give different answers.
    CurrencyManager::CurrencyAdd(40);
    EXPECT_TRUE(PermaUpgradeManager::CanAffordAnyBaseUpgrade());
    EXPECT_FALSE(PermaUpgradeManager::CanAffordAnyPlayerUpgrade());

    speed->SetCurrentLevel(7);
    gunA->SetCurrentLevel(7);
    gunB->SetCurrentLevel(4);
    // Resets the guns of both bases to level 1, while the player's speed keeps its level 7.
    PermaUpgradeManager::ClearBaseUpgradeLevels();
    EXPECT_EQ(PermaUpgradeManager::GetLevel(UpgradeType::PlayerSpeed), 7);
    EXPECT_EQ(gunA->CurrentLevel(), 1);
    EXPECT_EQ(gunB->CurrentLevel(), 1);
}
