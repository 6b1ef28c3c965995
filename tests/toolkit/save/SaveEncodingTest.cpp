/*
 * Checks how saved values look once stored, by going through KorvelPrefs on one side and the raw
 * Prefs store on the other. The fixture tests either write with KorvelPrefs and inspect the raw
 * entry, or plant a raw entry and read it back as a bool or double. Both layers share one store,
 * so a key written by one is visible to the other. The key tests use no store: they compare
 * SaveKeys constants and built strings with literals, because a respelled key would no longer find
 * values saved under the old spelling.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

using engine::Prefs;

// Both hooks select the memory backend, so a test body starts on it whichever backend was in use
// before, and whatever runs next finds it selected too.
class SaveEncoding : public ::testing::Test {
protected:
    void SetUp() override { Prefs::UseMemoryBackend(); }
    void TearDown() override { Prefs::UseMemoryBackend(); }
};

TEST_F(SaveEncoding, BoolIsTheIntegerOneOrZero) {
    KorvelPrefs::SetBool("IsSoundOn", true);
    KorvelPrefs::SetBool("IsHapticOn", false);
    EXPECT_EQ(Prefs::KeyType("IsSoundOn"), engine::PrefType::Int);
    // The default of -1 is neither encoding, so an entry that is missing or of another type cannot
    // pass for 0 or 1.
    EXPECT_EQ(Prefs::GetInt("IsSoundOn", -1), 1);
    EXPECT_EQ(Prefs::GetInt("IsHapticOn", -1), 0);
}

TEST_F(SaveEncoding, BoolReadsTrueOnlyForExactlyOne) {
    // Each entry is read with both defaults. Equal results mean the stored value decided, as with
    // 2, which is false even when the default is true; differing results mean the default came
    // through.
    struct Case {
        const char* what;
        void (*store)();
        bool withDefaultFalse;
        bool withDefaultTrue;
    };
    const Case cases[] = {
        {"missing", [] {}, false, true},
        {"1", [] { Prefs::SetInt("k", 1); }, true, true},
        {"0", [] { Prefs::SetInt("k", 0); }, false, false},
        {"2", [] { Prefs::SetInt("k", 2); }, false, false},
        {"-1", [] { Prefs::SetInt("k", -1); }, false, false},
        // Stored as another type: the int read gives the default, as for a missing key.
        {"float 1", [] { Prefs::SetFloat("k", 1.0f); }, false, true},
        {"text 1", [] { Prefs::SetString("k", "1"); }, false, true},
    };
    for (const Case& c : cases) {
        // The missing case stores nothing, so it holds only if no entry is left under "k".
        // Clearing for each case keeps the table independent of its order.
        Prefs::DeleteAll();
        c.store();
        EXPECT_EQ(KorvelPrefs::GetBool("k", false), c.withDefaultFalse) << c.what;
        EXPECT_EQ(KorvelPrefs::GetBool("k", true), c.withDefaultTrue) << c.what;
    }
}

TEST_F(SaveEncoding, DoubleIsDecimalTextThatReadsBackExactly) {
    KorvelPrefs::SetDouble("BestScoreKey", 0.1);
    EXPECT_EQ(Prefs::KeyType("BestScoreKey"), engine::PrefType::String);
    // 0.1 has no exact binary form, yet the text is the short "0.1" and not a long run of digits.
    // A whole number gets no decimal point.
    EXPECT_EQ(Prefs::GetString("BestScoreKey"), "0.1");
    KorvelPrefs::SetDouble("Coin", 1234567.0);
    EXPECT_EQ(Prefs::GetString("Coin"), "1234567");

    // The literal 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so it is already
    // 9007199254740992 before it is stored.
    const double special[] = {0.0,
                              -0.0,
                              1.0 / 3.0,
                              1e300,
                              -1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              9007199254740993.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double d : special) {
        KorvelPrefs::SetDouble("d", d);
        // Bits are compared because 0.0 == -0.0 is true and would hide a lost sign. The default
        // 42.0 is not in the list, so a failed read shows up as a mismatch.
        EXPECT_EQ(std::bit_cast<uint64_t>(KorvelPrefs::GetDouble("d", 42.0)),
                  std::bit_cast<uint64_t>(d))
            << Prefs::GetString("d");
    }
    // NaN never equals itself, so it is tested apart, and only being NaN is required, not a
    // particular bit pattern.
    KorvelPrefs::SetDouble("d", std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(KorvelPrefs::GetDouble("d", 42.0)));

    // Random bit patterns cover every exponent and mantissa shape.
    for (int i = 0; i < 5000; ++i) {
        // The cast has to come before the shift, since shifting a 32-bit value by 32 is undefined.
        uint64_t bits = (uint64_t(engine::Random::NextUInt()) << 32) | engine::Random::NextUInt();
        double d = std::bit_cast<double>(bits);
        if (std::isnan(d)) continue;
        KorvelPrefs::SetDouble("d", d);
        ASSERT_EQ(std::bit_cast<uint64_t>(KorvelPrefs::GetDouble("d")), bits)
            << Prefs::GetString("d");
    }
}

TEST_F(SaveEncoding, DoubleFallsBackToTheDefault) {
    EXPECT_EQ(KorvelPrefs::GetDouble("missing", 2.5), 2.5);
    EXPECT_EQ(KorvelPrefs::GetDouble("missing"), 0.0);
    Prefs::SetInt("an int", 7);
    Prefs::SetFloat("a float", 7.0f);
    {
        // The inner block limits the capture to these two reads.
        engine::LogCapture log;
        EXPECT_EQ(KorvelPrefs::GetDouble("an int", 2.5), 2.5);
        EXPECT_EQ(KorvelPrefs::GetDouble("a float", 2.5), 2.5);
        EXPECT_EQ(log.Entries().size(), 0u) << "another type is a plain miss, like for every read";
    }

    struct Case {
        const char* text;
        double expected;  // 2.5 = the default
    };
    // The whole text must be a number, apart from surrounding white space: "12abc" gives the
    // default, not 12. "1e999" lies beyond the largest double, about 1.8e308, and also gives the
    // default instead of infinity.
    const Case cases[] = {
        {"12.5", 12.5}, {" 12.5\n", 12.5}, {"+3", 3.0},  {"-3e2", -300.0}, {"1E-2", 0.01},
        {"", 2.5},      {"   ", 2.5},      {"abc", 2.5}, {"12abc", 2.5},   {"1,5", 2.5},
        {"1e999", 2.5}, {"0x10", 2.5},     {"1 2", 2.5},
    };
    for (const Case& c : cases) {
        Prefs::SetString("text", c.text);
        engine::LogCapture log;
        EXPECT_EQ(KorvelPrefs::GetDouble("text", 2.5), c.expected) << '"' << c.text << '"';
        // This works as a marker because no text in the table spells 2.5; a new case that did
        // would wrongly expect a warning. Refused text, even empty, warns once, unlike an entry of
        // another type.
        bool isDefault = c.expected == 2.5;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not a number"), isDefault ? 1 : 0)
            << c.text;
    }
}

TEST(SaveKeysTest, FixedKeysAreSpelledAsStored) {
    EXPECT_EQ(SaveKeys::CurrentLevel, "CurrentLevel");
    EXPECT_EQ(SaveKeys::MusicKey, "ISMUSICON");
    EXPECT_EQ(SaveKeys::AppMetricaLevelCount, "appMetrica_levelCount");
    EXPECT_EQ(SaveKeys::BestScoreKey, "BestScoreKey");
    // A set drops duplicates, so two keys with one spelling make it smaller than the array.
    std::set<std::string_view> unique(SaveKeys::FixedKeys.begin(), SaveKeys::FixedKeys.end());
    EXPECT_EQ(unique.size(), SaveKeys::FixedKeys.size()) << "two fixed keys share a spelling";
    // This is the complete list, so adding, removing or respelling a fixed key has to be matched
    // here. Order does not matter.
    const std::set<std::string_view> expected = {"CurrentLevel",        "IsSoundOn",
                                                 "IsHapticOn",          "ISMUSICON",
                                                 "KorvelDevMode",       "appMetrica_levelCount",
                                                 "BestScoreKey",        "EnemyWaveIndex",
                                                 "NukePaidAmount",      "CurrentTutorialState",
                                                 "IsTutorialFinished",  "IsWallRepaired",
                                                 "IsCoinDroneRefreshed"};
    EXPECT_EQ(unique, expected);
}

TEST(SaveKeysTest, PerObjectKeysFollowTheirPatternsExactly) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // The spaces and the plus sign are part of the stored key, and the number is appended as it
    // is, so -1 gives "+ -1". The base name goes into the middle of its key instead.
    const Case cases[] = {
        {SaveKeys::IsBaseDestroyed("Base1"), "IsBase1Destroyed"},
        {SaveKeys::IsBaseDestroyed("Base2"), "IsBase2Destroyed"},
        {SaveKeys::CarrierAreaPaidAmount(2), "CarrierAreaPaidAmount + 2"},
        {SaveKeys::CarrierAreaSpawnedAIAmount(0), "CarrierAreaSpawnedAIAmount + 0"},
        {SaveKeys::IsTurretAreaOpened(13), "IsTurretAreaOpened + 13"},
        {SaveKeys::TurretAreaPaidAmount(-1), "TurretAreaPaidAmount + -1"},
        {SaveKeys::DroneAreaPaidAmount(3), "DroneAreaPaidAmount + 3"},
        {SaveKeys::DroneAreaSpawnedDroneAmount(100), "DroneAreaSpawnedDroneAmount + 100"},
        {SaveKeys::Format(SaveKeys::BaseDestroyedPattern, "Base3"), "IsBase3Destroyed"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}
