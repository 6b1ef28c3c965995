/*
 * Pins the exact text that game values turn into: shortened amounts, currency signs, ordinals and
 * durations. The calls are static and keep no state between tests, so the tests can run in any
 * order. Larger sets are tables of input and expected text walked by one loop, which streams the
 * input into the failure message so that a broken row can be told from its neighbours. The four
 * argument types of AbbrivateNum are tested apart because they round and format differently.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "toolkit/math/KorvelMathExtensions.h"
#include "toolkit/text/KorvelStringExtensions.h"
#include "toolkit/text/KorvelTimeExtensions.h"

namespace {

using K = KorvelStringExtensions;

// The table holds 5 single letters and then 26 * 26 = 676 pairs, 681 in all. A pair sits at 5 + 26
// * first + second, so "ba" is 5 + 26 + 0 = 31 and "zz" is 5 + 650 + 25 = 680.
TEST(AbbreviationTable, KnownEntriesAndOrder) {
    const auto& t = K::CURRENCY_ABBREVATIONS;
    ASSERT_EQ(t.size(), 681u);
    EXPECT_EQ(t[0], "k");
    EXPECT_EQ(t[4], "q");
    EXPECT_EQ(t[5], "aa");
    EXPECT_EQ(t[6], "ab");
    EXPECT_EQ(t[30], "az");
    EXPECT_EQ(t[31], "ba");
    EXPECT_EQ(t[680], "zz");
    // Starts at 6 because only the pairs are in alphabetical order; the single letters before them
    // go by size.
    for (size_t i = 6; i < t.size(); ++i) EXPECT_LT(t[i - 1], t[i]) << i;
}

struct DoubleCase {
    double n;
    const char* text;
};

TEST(AbbrivateNum, DoubleForm) {
    const DoubleCase cases[] = {
        {0.0, "0"},
        {999.0, "999"},
        {999.4, "999"},
        {999.5, "1,000"},
        {-0.4, "0"},
        {-1234567.6, "-1,234,568"},
        {1000.0, "1.00k"},
        {1234.0, "1.23k"},
        {12345.0, "12.3k"},
        {123456.0, "123k"},
        {999999.0, "1000k"},
        {1000000.0, "1.00m"},
        {45600000.0, "45.6m"},
        {2.5e9, "2.50b"},
        {1e12, "1.00t"},
        {1e15, "1.00q"},
        {1e18, "1.00aa"},
        {1e21, "1.00ab"},
        {1.5e303, "1.50dr"},
    };
    for (const DoubleCase& c : cases) EXPECT_EQ(K::AbbrivateNum(c.n), c.text) << c.n;
}

// The largest double is about 179.8e306, which lands on entry 101, far below the table's end. NaN
// and the infinities have no usable exponent, so they need texts of their own.
TEST(AbbrivateNum, DoubleFormNeverIndexesPastTheTable) {
    EXPECT_EQ(K::AbbrivateNum(std::numeric_limits<double>::max()), "179ds");
    EXPECT_EQ(K::AbbrivateNum(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(K::AbbrivateNum(std::numeric_limits<double>::infinity()), "∞");
    EXPECT_EQ(K::AbbrivateNum(-std::numeric_limits<double>::infinity()), "-∞");
}

TEST(AbbrivateNum, UnsignedForm) {
    EXPECT_EQ(K::AbbrivateNum(uint64_t{999}), "999");
    EXPECT_EQ(K::AbbrivateNum(uint64_t{1000}), "1.00k");
    EXPECT_EQ(K::AbbrivateNum(uint64_t{45600000}), "45.6m");
    EXPECT_EQ(K::AbbrivateNum(std::numeric_limits<uint64_t>::max()), "18.4aa");
}

struct IntCase {
    int32_t n;
    const char* text;
};

// Two decimals stay whatever the size, so 123456 gives "123.46k" where the double form gives
// "123k". Negative numbers come out without grouping.
TEST(AbbrivateNum, IntFormKeepsTwoDecimals) {
    const IntCase cases[] = {
        {-5000, "-5000"},     {0, "0"},           {999, "999"},
        {1000, "1.00k"},      {1500, "1.50k"},    {123456, "123.46k"},
        {999999, "1000.00k"}, {1000000, "1.00m"}, {2147483647, "2.15b"},
    };
    for (const IntCase& c : cases) EXPECT_EQ(K::AbbrivateNum(c.n), c.text) << c.n;
}

// The value is floored to a whole number before formatting, which is why -0.5 becomes -1 and not
// 0. NaN has to be caught before that, since converting it to an integer is undefined.
TEST(AbbrivateNum, FloatFormRoundsDownFirst) {
    EXPECT_EQ(K::AbbrivateNum(999.9f), "999");
    EXPECT_EQ(K::AbbrivateNum(-0.5f), "-1");
    EXPECT_EQ(K::AbbrivateNum(1500.7f), "1.50k");
    EXPECT_EQ(K::AbbrivateNum(1e20f), "2.15b");  // held at the largest 32-bit integer
    EXPECT_EQ(K::AbbrivateNum(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

// Only the lookup ignores case: an unknown code comes back exactly as it was passed, so "xyz" is
// not raised to "XYZ".
TEST(ToCurrencySymbol, KnownCodesIgnoreCaseUnknownGiveTheCode) {
    EXPECT_EQ(K::ToCurrencySymbol("USD"), "$");
    EXPECT_EQ(K::ToCurrencySymbol("eur"), "€");
    EXPECT_EQ(K::ToCurrencySymbol("Try"), "₺");
    EXPECT_EQ(K::ToCurrencySymbol("GBP"), "£");
    EXPECT_EQ(K::ToCurrencySymbol("CNY"), "¥");
    EXPECT_EQ(K::ToCurrencySymbol("XYZ"), "XYZ");
    EXPECT_EQ(K::ToCurrencySymbol("xyz"), "xyz");
    EXPECT_EQ(K::ToCurrencySymbol(""), "");
}

// The last two digits are decisive for 11 to 13: 111 ends in 11 and takes "th", while 101 ends in
// 01 and takes "st". The suffix is lower case after a number and upper case alone.
TEST(GetOrderText, SuffixByLastDigitsWithAndWithoutNumber) {
    struct Case {
        int index;
        const char* withNumber;
        const char* bare;
    };
    const Case cases[] = {
        {0, "0th", "TH"},     {1, "1st", "ST"},     {2, "2nd", "ND"},       {3, "3rd", "RD"},
        {4, "4th", "TH"},     {11, "11th", "TH"},   {12, "12th", "TH"},     {13, "13th", "TH"},
        {19, "19th", "TH"},   {21, "21st", "ST"},   {22, "22nd", "ND"},     {101, "101st", "ST"},
        {111, "111th", "TH"}, {112, "112th", "TH"}, {1003, "1003rd", "RD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KorvelMathExtensions::GetOrderText(c.index, true), c.withNumber);
        EXPECT_EQ(KorvelMathExtensions::GetOrderText(c.index, false), c.bare);
    }
}

using namespace std::chrono_literals;
using T = KorvelTimeExtensions;

constexpr double kDay = 86400.0;

// The second unit is the next one down even when it is zero, so two hours and 59 seconds read "2h
// 0m". Smaller remainders and fractions are dropped, not rounded.
TEST(TimeTexts, TimeFormatShowsTheTwoLargestUnits) {
    struct Case {
        double seconds;
        const char* shortText;
        const char* longText;
    };
    const Case cases[] = {
        {kDay + 5 * 3600 + 3 * 60, "1d 5h", "1d 5hr"},
        {3 * kDay, "3d 0h", "3d 0hr"},
        {2 * 3600 + 59, "2h 0m", "2hr 0min"},
        {4 * 60 + 5, "4m 5s", "4min 5sec"},
        {59, "59s", "59sec"},
        {0, "0s", "0sec"},
        {59.9, "59s", "59sec"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T::TimeFormat(T::TimeSpan(c.seconds), true), c.shortText) << c.seconds;
        EXPECT_EQ(T::TimeFormat(T::TimeSpan(c.seconds), false), c.longText) << c.seconds;
    }
}

// Only whole units of the largest kind count: 185 seconds is 3 minutes and the 5 left over vanish.
TEST(TimeTexts, SingleElementNamesTheLargestUnit) {
    struct Case {
        double seconds;
        const char* text;
        const char* shortText;
    };
    const Case cases[] = {
        {1.5 * kDay, "1 day", "1d"},     {2 * kDay, "2 days", "2d"}, {3600, "1 hour", "1h"},
        {5 * 3600 + 7, "5 hours", "5h"}, {60, "1 minute", "1m"},     {185, "3 minutes", "3m"},
        {1, "1 seconds", "1s"},          {42, "42 seconds", "42s"},  {0, "0 seconds", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T::TimeFormatSingleElement(T::TimeSpan(c.seconds)), c.text) << c.seconds;
        EXPECT_EQ(T::TimeFormatSingleElementShort(T::TimeSpan(c.seconds)), c.shortText)
            << c.seconds;
    }
}

// Hours fold into the minutes: 2h + 1s is 7201 seconds, or 120 minutes and 1 second. The half
// second of 61500 ms is cut off.
TEST(TimeTexts, ColonFormCountsWholeMinutesUnpadded) {
    EXPECT_EQ(T::ShortTimeFormatColon(125s), "2:5");
    EXPECT_EQ(T::ShortTimeFormatColon(0s), "0:0");
    EXPECT_EQ(T::ShortTimeFormatColon(2h + 1s), "120:1");
    EXPECT_EQ(T::ShortTimeFormatColon(std::chrono::milliseconds(61500)), "1:1");
}

// NaN reads as an empty span. For infinity only a non-empty result is required, so its exact text
// may change.
TEST(TimeTexts, NonFiniteSpansDoNotBreak) {
    EXPECT_EQ(T::TimeFormat(T::TimeSpan(std::numeric_limits<double>::quiet_NaN()), true), "0s");
    EXPECT_FALSE(T::TimeFormat(T::TimeSpan(std::numeric_limits<double>::infinity()), true).empty());
}

}  // namespace
