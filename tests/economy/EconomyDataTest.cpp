/*
 * Checks the parsers for upgrade and currency data, then the numbers in the shipped files. The
 * malformed cases start from a valid text, change one place in it and look for an error that gives
 * the file, the JSON path and what was expected. A load result converts to false when it carries
 * an error and to true when it carries a value. The last test loads the real data directory and
 * tests rules of balance instead of exact tables, so most figures can be tuned without touching
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/EconomyData.h"
#include "engine/prefs/Prefs.h"

namespace {
// One valid upgrade of each type; `patch` replaces the first occurrence of a text.
std::string Upgrades(const std::string& from = "", const std::string& to = "") {
    std::string s = R"({"upgrades": [)";
    // The order matters: the array index shows up in the error paths, so PlayerCapacity is
    // /upgrades/1 and WallHealth is /upgrades/5 in the cases below.
    const char* types[] = {"PlayerSpeed", "PlayerCapacity", "PlayerIncome",
                           "GunSpeed",    "GunPower",       "WallHealth"};
    // The comma goes before each entry but the first, since JSON allows none after the last. Ids
    // are the type name plus "Level", such as "PlayerSpeedLevel".
    for (int i = 0; i < 6; ++i) {
        s += std::string(i ? "," : "") + R"({"id": ")" + types[i] + R"(Level", "type": ")" +
             types[i] +
             R"(", "name": "n", "currency": "Coin", "isUnlockable": false, "maxLevel": 10,
             "price": {"increase": "Linear", "base": 10, "increment": 5},
             "power": {"increase": "Linear", "base": 1, "increment": 1}})";
    }
    s += "]}";
    // An empty search text returns the valid file unchanged. Text shared by all six upgrades is
    // replaced in the first one, which is why most cases expect a path under /upgrades/0.
    if (!from.empty()) {
        auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // The expectation above reports a missing text but lets the function go on, and replace
        // would throw at npos, so the position is tested again.
        if (at != std::string::npos) s.replace(at, from.size(), to);
    }
    return s;
}
}  // namespace

TEST(EconomyData, MalformedFilesAreNamedWithThePathAndTheExpectation) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Messages are matched as parts of the error, so a case may begin at the file name or at the
    // JSON path. Within one upgrade the price comes before the power, so a patch of the shared
    // "increase" text hits the price; the power case names "base": 1 followed by a comma, which
    // the price's 10 can't match.
    const Case cases[] = {
        {Upgrades("\"maxLevel\": 10", "\"maxLevel\": 0"),
         "upgrades.json: /upgrades/0/maxLevel: expected a whole number from 1"},
        {Upgrades("\"maxLevel\": 10,", ""),
         "upgrades.json: /upgrades/0: expected a field \"maxLevel\""},
        {Upgrades("\"increase\": \"Linear\"", "\"increase\": \"Squared\""),
         "/upgrades/0/price/increase: expected one of Linear, Exponential, Custom"},
        {Upgrades("{\"increase\": \"Linear\", \"base\": 10, \"increment\": 5}",
                  "{\"increase\": \"Exponential\", \"base\": 10, \"modifier\": 0}"),
         "/upgrades/0/price/modifier: expected a number above 0"},
        {Upgrades("{\"increase\": \"Linear\", \"base\": 1, \"increment\": 1}",
                  "{\"increase\": \"Custom\", \"keys\": []}"),
         "/upgrades/0/power/keys: expected at least one key"},
        {Upgrades("\"type\": \"WallHealth\"", "\"type\": \"GunPower\""),
         "/upgrades/5/type: expected one upgrade per type and base"},
        {Upgrades("\"id\": \"PlayerCapacityLevel\"", "\"id\": \"PlayerSpeedLevel\""),
         "/upgrades/1/id: expected an id no other upgrade uses"},
        {Upgrades("\"name\": \"n\",", "\"name\": \"n\", \"maxLevle\": 3,"),
         "/upgrades/0/maxLevle: expected no such field"},
        {Upgrades("\"name\": \"n\",", "\"name\": \"n\", \"connectedUpgrades\": [\"Nope\"],"),
         "/upgrades/0/connectedUpgrades/0: expected the id of an upgrade in this file"},
        {Upgrades("\"isUnlockable\": false", "\"isUnlockable\": true"),
         "/upgrades/0: expected a field \"unlockPrice\""},
        {R"({"upgrades": []})", "/upgrades: expected an upgrade of type PlayerSpeed"},
        {R"({"upgrades": {}})", "/upgrades: expected an array"},
        {"[1, 2", "upgrades.json: /: expected valid JSON"},
    };
    for (const Case& c : cases) {
        auto load = ParseUpgradeData(c.text, "data/upgrades.json");
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find(c.message), std::string::npos)
            << "got: " << load.error << "\nwanted: " << c.message;
    }
    // Without this check the cases above could be failing for some reason common to them all, not
    // for the change each one makes.
    ASSERT_TRUE(ParseUpgradeData(Upgrades(), "data/upgrades.json")) << "the base case is valid";
}

TEST(EconomyData, MalformedCurrencyFiles) {
    const std::string ok = R"({"defaultCurrencyType": "Coin", "currencies": [
        {"type": "Coin", "key": "CoinAmount", "flowTemplate": "CoinFlow",
         "flowObjectTemplate": "CoinObject", "flowParticleTemplate": "CoinParticle"}]})";
    ASSERT_TRUE(ParseCurrencyData(ok, "data/currencies.json"));
    struct Case {
        std::string from, to;
        const char* message;
    };
    // The patterns include the opening quote, so "type" finds the entry's field and not the end of
    // "defaultCurrencyType". The last case closes the first entry and appends a second Coin with
    // another key, so the duplicate is reported at index 1.
    const Case cases[] = {
        {"\"defaultCurrencyType\": \"Coin\"", "\"defaultCurrencyType\": \"Money\"",
         "/defaultCurrencyType: expected a currency that has a definition"},
        {"\"key\": \"CoinAmount\"", "\"key\": \" \"",
         "/currencies/0/key: expected a non-empty string"},
        {"\"type\": \"Coin\"", "\"type\": \"Gold\"",
         "/currencies/0/type: expected one of Money, Coin, Diamond"},
        {"\"flowTemplate\": \"CoinFlow\"", "\"flowTemplate\": 3",
         "/currencies/0/flowTemplate: expected a string"},
        {"}]}",
         "}, {\"type\": \"Coin\", \"key\": \"K2\", \"flowTemplate\": \"\", "
         "\"flowObjectTemplate\": \"\", \"flowParticleTemplate\": \"\"}]}",
         "/currencies/1/type: expected a currency not defined before"},
    };
    for (const Case& c : cases) {
        std::string text = ok;
        // A pattern that is not in the text makes find return npos, and replace then throws, so a
        // stale case fails the test instead of passing unpatched.
        text.replace(text.find(c.from), c.from.size(), c.to);
        auto load = ParseCurrencyData(text, "data/currencies.json");
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find(std::string("data/currencies.json: ") + c.message),
                  std::string::npos)
            << "got: " << load.error;
    }
    // A file that can't be opened is reported in the same form as a parse error, with "/" as its
    // path.
    auto missing = LoadCurrencyData("/nonexistent/currencies.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find(
                  "/nonexistent/currencies.json: /: expected a data file, got no such file"),
              std::string::npos);
}

// The shipped files: they load, and their numbers make the early game playable.
TEST(EconomyData, TheGamesDataLoadsAndIsBalancedForTheFirstWaves) {
    // Has to come before any level is read: levels live in prefs, and stored ones would change the
    // starting prices and powers tested below.
    engine::Prefs::UseMemoryBackend();
    auto load = LoadEconomyData(LASTWALL_DATA_DIR);
    ASSERT_TRUE(load) << load.error;
    const EconomyData& data = *load.value;
    EXPECT_EQ(data.currencies.defaultCurrencyType, CurrencyType::Coin);
    auto find = [&](UpgradeType t) -> const PermaUpgrade& {
        for (const auto& u : data.upgrades) {
            if (u->type == t) return *u;
        }
        // The lambda returns a reference and so has no null to give back. The exception makes the
        // test fail when a type is absent from the data.
        throw std::runtime_error("missing");
    };
    // Capacity starts at a handful of boxes; walking speed is a brisk few units a second.
    EXPECT_EQ(static_cast<int>(find(UpgradeType::PlayerCapacity).CurrentPower()), 5);
    // The speed power is a factor on 8 units a second, so the bounds of 5 and 8 allow a starting
    // power from 0.625 to 1.
    const double walk = find(UpgradeType::PlayerSpeed).CurrentPower() * 8.0;
    EXPECT_GE(walk, 5.0);
    EXPECT_LE(walk, 8.0);
    EXPECT_DOUBLE_EQ(find(UpgradeType::WallHealth).CurrentPower(), 100.0);

    for (const auto& u : data.upgrades) {
        EXPECT_EQ(u->CurrentLevel(), 1) << u->id << ": every upgrade starts bought at level 1";
        EXPECT_GT(u->CurrentPower(), 0.0) << u->id;
        // Stops one short of maxLevel because each pass looks one level ahead: with a maximum of
        // 10 the last pair compared is 9 and 10.
        for (int level = 1; level < u->maxLevel; ++level) {
            EXPECT_GT(u->PriceAt(level + 1), u->PriceAt(level)) << u->id << " at " << level;
            // For this type the power is the time between shots, so an upgrade has to lower it and
            // the comparison is turned round.
            if (u->type == UpgradeType::GunSpeed) {
                // A smaller interval shoots faster, and it never reaches zero.
                EXPECT_LT(u->PowerAt(level + 1), u->PowerAt(level)) << "at " << level;
                EXPECT_GT(u->PowerAt(level + 1), 0.05);
            } else {
                // Equal powers are allowed here, so a level may leave the power flat, whereas the
                // price must rise at every step.
                EXPECT_GE(u->PowerAt(level + 1), u->PowerAt(level)) << u->id << " at " << level;
            }
        }
        // The first purchase is within reach of a first wave's coins (about ten zombies at
        // six coins each).
        EXPECT_LE(u->CurrentPrice(), 60.0) << u->id;
    }
}
