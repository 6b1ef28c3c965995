/*
 * Checks the balance store behind the currency manager: booking, storage as text, events, session
 * earnings and the handling of missing definitions or unreadable values. CurrencyAdd writes a
 * balance and then announces it, while the calls for flows, objects and particles only announce.
 * Event tests subscribe handlers and compare what these recorded with the order and arguments of
 * the calls. The fixture gives each test a new world and in-memory prefs, so balances start at
 * zero.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "EconomyFixture.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"

using Currency = std::optional<CurrencyType>;

TEST_F(EconomyFixture, CreditsDebitsAndPaymentsThatDoNotCover) {
    CurrencyManager::CurrencyAdd(100);
    // Coin is the default currency in the test data, so calls with and without the type reach the
    // same balance: 100 - 30 = 70.
    CurrencyManager::CurrencyAdd(-30, CurrencyType::Coin);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Coin), 70.0);
    EXPECT_DOUBLE_EQ(CurrencyManager::Amount(), 70.0);

    // The callers' rule: a balance equal to the price suffices, one coin less does not.
    auto pay = [](double price) {
        // The comparison is strict: 70 < 71 refuses the payment, while 70 < 70 is false and lets
        // it through, down to exactly 0.
        if (CurrencyManager::GetAmount(CurrencyType::Coin) < price) return false;
        CurrencyManager::CurrencyAdd(-price, CurrencyType::Coin);
        return true;
    };
    EXPECT_FALSE(pay(71));
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Coin), 70.0);
    EXPECT_TRUE(pay(70));
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Coin), 0.0);

    // The store itself refuses nothing: a debit beyond the balance goes negative.
    CurrencyManager::CurrencyAdd(-12.5);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(), -12.5);
    // Currencies are kept apart.
    CurrencyManager::CurrencyAdd(3, CurrencyType::Diamond);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Diamond), 3.0);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Coin), -12.5);
}

TEST_F(EconomyFixture, BalancesAreStoredAsTextAndReadByANewManager) {
    CurrencyManager::CurrencyAdd(150.25);
    CurrencyManager::CurrencyAdd(0.1, CurrencyType::Diamond);
    // The text holds the short decimal form, with no padding zeros and no binary rounding tail, so
    // 0.1 is stored as "0.1".
    EXPECT_EQ(engine::Prefs::GetString("CoinAmount"), "150.25");
    EXPECT_EQ(engine::Prefs::GetString("DiamondAmount"), "0.1");

    // The next scene load: a new world, a new manager, the same store.
    world.reset();
    // The old world goes first so that the static calls reach the new manager. Prefs are left
    // alone, which is what carries the balances over. The fixture's scene, canvas and pooler
    // pointers belonged to the old world, so Counter and Sender can't be used from here on.
    world = std::make_unique<engine::World>();
    EconomyData data;
    data.currencies = TestCurrencies();
    BuildEconomy(*world, *world->CreateScene("GameScene"), data);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(), 150.25);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Diamond), 0.1);
    // Earnings are this manager's only.
    EXPECT_DOUBLE_EQ(CurrencyManager::GetSessionAmount(), 0.0);
}

TEST_F(EconomyFixture, EventsCarryTheirArguments) {
    using Change = std::tuple<engine::Transform*, double, CurrencyFlowObjectType, CurrencyType>;
    std::vector<Change> changes;
    std::vector<Currency> values;
    std::vector<double> balances;  // at the moment of each announcement
    auto a = CurrencyManager::OnCurrencyChange.Subscribe(
        [&](engine::Transform* s, double v, CurrencyFlowObjectType k, CurrencyType t) {
            changes.emplace_back(s, v, k, t);
            // Sampled inside the handler, because a reading after the calls could not tell whether
            // the write came before the announcement.
            balances.push_back(CurrencyManager::GetAmount(t));
        });
    auto b =
        CurrencyManager::OnCurrencyValueChanged.Subscribe([&](Currency t) { values.push_back(t); });

    engine::Transform* sender = Sender();
    CurrencyManager::CurrencyAdd(10, CurrencyType::Coin);
    CurrencyManager::CurrencyAdd(-4);
    CurrencyManager::CurrencyAddObject(7, sender);
    CurrencyManager::CurrencyAddParticle(2, sender, CurrencyType::Diamond);

    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0],
              Change(nullptr, 10.0, CurrencyFlowObjectType::UiSprite, CurrencyType::Coin));
    // The debit was made without a type: this event carries the resolved Coin, while the value
    // event below carries an empty optional for the same call.
    EXPECT_EQ(changes[1],
              Change(nullptr, -4.0, CurrencyFlowObjectType::UiSprite, CurrencyType::Coin));
    EXPECT_EQ(changes[2],
              Change(sender, 7.0, CurrencyFlowObjectType::WorldObject, CurrencyType::Coin));
    EXPECT_EQ(changes[3],
              Change(sender, 2.0, CurrencyFlowObjectType::Particle, CurrencyType::Diamond));
    // Only the two booked changes wrote a balance, each with the currency as passed.
    EXPECT_EQ(values, (std::vector<Currency>{CurrencyType::Coin, std::nullopt}));
    // A booked change is written before it is announced; an announced one is not written.
    EXPECT_EQ(balances, (std::vector<double>{10.0, 6.0, 6.0, 0.0}));
}

TEST_F(EconomyFixture, EventTraceNamesTheEventsAndTheirArguments) {
    std::vector<std::string> lines;
    engine::SetEventTraceSink([&](const char* name, const std::vector<engine::TracedArg>& args) {
        std::string line = name;
        // Values are joined in their JSON form, so strings keep their quotes and a missing sender
        // reads as null.
        for (const auto& a : args) line += std::string(" ") + a.name + "=" + a.json;
        lines.push_back(line);
    });
    CurrencyManager::CurrencyAdd(5);
    // The sink holds a reference to the local list, so it has to be removed before the test ends;
    // a later event would otherwise write into a destroyed vector.
    engine::SetEventTraceSink({});
    // The lines also fix the order: the value event comes before the change event.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "OnCurrencyValueChanged type=\"none\"",
                         "OnCurrencyChange senderPos=null amount=5 objectType=\"UiSprite\" "
                         "type=\"Coin\""}));
}

TEST_F(EconomyFixture, SessionEarningsCountBookedCreditsOnly) {
    CurrencyManager::CurrencyAdd(10);
    CurrencyManager::CurrencyAdd(10);
    CurrencyManager::CurrencyAdd(10);
    CurrencyManager::CurrencyAdd(-25);
    CurrencyManager::CurrencyAddFlow(40, Sender());  // announced, never booked: no Flow counter
    // Session earnings add up credits and ignore debits: 10 + 10 + 10 = 30. The balance takes the
    // debit as well: 30 - 25 = 5. The announced 40 counts in neither.
    EXPECT_DOUBLE_EQ(CurrencyManager::GetSessionAmount(), 30.0);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(), 5.0);

    // Created after the bookings, because these two panels take their figure once: the level-end
    // one shows the session's 30, the total one the balance of 5.
    UiCurrency* levelEnd = Counter(CurrencyAnimationType::Instant, CurrencyPanelType::LevelEndCoin);
    UiCurrency* total = Counter(CurrencyAnimationType::Instant, CurrencyPanelType::TotalCoin);
    EXPECT_EQ(levelEnd->currencyText->text(), "30");
    EXPECT_EQ(total->currencyText->text(), "5");
    // Neither follows later changes.
    CurrencyManager::CurrencyAdd(100);
    EXPECT_EQ(levelEnd->currencyText->text(), "30");
    EXPECT_EQ(total->currencyText->text(), "5");
}

TEST_F(EconomyFixture, ACurrencyWithoutDefinitionIsLoggedAndWritesNothing) {
    engine::LogCapture log;
    // Money exists as an enum value but has no entry in the test data, so there is no key to store
    // it under and no flight template to fetch.
    CurrencyManager::CurrencyAdd(5, CurrencyType::Money);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Money), 0.0);
    EXPECT_FALSE(engine::Prefs::HasKey("MoneyAmount"));
    EXPECT_GE(log.Count(engine::LogLevel::Error, "No currency definition for Money"), 1);
    EXPECT_EQ(CurrencyManager::GetCurrencyFlow(CurrencyType::Money), nullptr);
}

TEST_F(EconomyFixture, ADamagedBalanceReadsAsZeroWithAWarning) {
    // The text begins with a valid number, so this also shows that the whole text must parse;
    // reading just the leading 12 would be wrong. It is set after the manager was built, so the
    // read has to reach the store.
    engine::Prefs::SetString("CoinAmount", "12 coins");
    engine::LogCapture log;
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(), 0.0);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
}
