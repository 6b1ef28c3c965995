/*
 * Checks Duo, a power of two stored by its exponent as a digit (value, 0 to 9) and a group of ten
 * (baseValue, 0 to 681), so the exponent is baseValue * 10 + value. Arithmetic, ordering and
 * random picks work on that exponent, while the text shows the power itself with a letter suffix
 * for its group. The DuoExtensions helpers convert to and from plain exponents and the
 * "value,baseValue" save text. Results outside the range are refused in ways these tests pin: a
 * logged error, an empty text or nullopt.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "toolkit/text/Duo.h"
#include "toolkit/text/DuoExtensions.h"

namespace {

using E = DuoExtensions;

TEST(Duo, ConstructionAndSharedValues) {
    // The default is exponent 1, shown as "2", and not Duo::Zero.
    EXPECT_EQ(Duo(), Duo(1, 0));
    Duo copy(Duo(4, 2));
    EXPECT_EQ(copy.value, 4);
    EXPECT_EQ(copy.baseValue, 2);
    EXPECT_EQ(E::ToInt(Duo::Zero), 0);
    EXPECT_EQ(E::ToInt(Duo::N1024), 10);
    EXPECT_EQ(E::ToInt(Duo::N2048), 11);
    EXPECT_EQ(E::ToInt(Duo::N4096), 12);
}

TEST(Duo, TextOfExponents) {
    // Exponent 13 is digit 3 in group 1, so 2^3 with "k" gives "8k". Exponents 10 to 12 are
    // written out in full, and exponent 0 reads "0" instead of 1.
    const std::map<int, const char*> cases = {
        {0, "0"},     {1, "2"},    {9, "512"},      {10, "1024"}, {11, "2048"},
        {12, "4096"}, {13, "8k"},  {19, "512k"},    {20, "1m"},   {30, "1b"},
        {53, "8q"},   {63, "8aa"}, {6819, "512zz"},
    };
    for (const auto& [exponent, text] : cases) {
        EXPECT_EQ(E::ToDuo(exponent).ToString(), text) << exponent;
    }
}

TEST(Duo, OutOfRangeHasNoTextAndSaysSo) {
    engine::LogCapture log;
    EXPECT_EQ(Duo(10, 0).ToString(), "");
    EXPECT_EQ(Duo(0, 682).ToString(), "");
    EXPECT_EQ(Duo::NumberToString(10), "");
    EXPECT_EQ(Duo::NumberBaseToString(-1), "");
    // One error for each of the four calls above. The valid calls follow after the count.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    EXPECT_EQ(Duo::NumberToString(3), "8");
    // Two-letter suffixes start at group 6, and 26 * 26 of them run up to "zz" at group 681.
    EXPECT_EQ(Duo::NumberBaseToString(6), "aa");
}

TEST(Duo, IncrementAndDecrementCarryAcrossGroups) {
    Duo d(9, 0);
    Duo& same = ++d;
    EXPECT_EQ(&same, &d);
    // Exponent 9 plus one is 10, so the digit returns to 0 and the group goes up.
    EXPECT_EQ(d, Duo(0, 1));
    EXPECT_EQ(d.ToString(), "1024");
    --d;
    EXPECT_EQ(d, Duo(9, 0));
    // Both steps reach d only because ++ returns a reference: 9 to 10 to 11.
    ++(++d);
    EXPECT_EQ(d, Duo(1, 1));

    engine::LogCapture log;
    Duo zero = Duo::Zero;
    // Zero is the floor, so the value stays and an error is logged.
    --zero;
    EXPECT_EQ(zero, Duo::Zero);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(Duo, OrderingByGroupThenValue) {
    // Exponents 9 and 10: the group decides before the digit is looked at.
    EXPECT_LT(Duo(9, 0), Duo(0, 1));
    EXPECT_LT(Duo(2, 3), Duo(5, 3));
    EXPECT_GT(Duo(0, 2), Duo(9, 1));
    EXPECT_LE(Duo(3, 1), Duo(3, 1));
    EXPECT_GE(Duo(3, 1), Duo(3, 1));
    EXPECT_NE(Duo(3, 1), Duo(1, 3));
}

TEST(Duo, ArithmeticOnTheExponent) {
    EXPECT_EQ(Duo(8, 0) + 3, Duo(1, 1));
    // 15 + 27 = 42, stored as digit 2 in group 4.
    EXPECT_EQ(Duo(5, 1) + Duo(7, 2), Duo(2, 4));
    EXPECT_EQ(Duo(1, 1) - 3, std::optional<Duo>(Duo(8, 0)));
    EXPECT_EQ(Duo(2, 0) - 2, std::optional<Duo>(Duo::Zero));
    // An exponent below zero gives nullopt here, neither a clamped value nor zero.
    EXPECT_EQ(Duo(2, 0) - 3, std::nullopt);
    EXPECT_EQ(Duo(2, 4) - Duo(7, 2), std::optional<Duo>(Duo(5, 1)));
    EXPECT_EQ(Duo(7, 2) - Duo(2, 4), std::nullopt);
}

TEST(Duo, SaveTextRoundTrip) {
    EXPECT_EQ(E::ConvertToSaveAsString(Duo(3, 1)), "3,1");
    EXPECT_EQ(E::TryConvertToSaveString(Duo(0, 17)), "0,17");
    for (int e : {0, 1, 13, 99, 6819}) {
        const Duo d = E::ToDuo(e);
        EXPECT_EQ(E::ConvertToDuo(E::ConvertToSaveAsString(d)), std::optional<Duo>(d));
    }
}

TEST(Duo, SaveTextParserRefusesBadTexts) {
    EXPECT_EQ(E::ConvertToDuo("3,1"), std::optional<Duo>(Duo(3, 1)));
    EXPECT_EQ(E::ConvertToDuo(" 3, 1 "), std::optional<Duo>(Duo(3, 1)));
    // Among these, 12 is too big for a digit, 682 is one past the last group, and the last number
    // doesn't fit an int.
    for (const char* bad : {"12,1", "x,1", "3,1,0", "31", "", ",", "3,", ",1", "-1,0", "3,-1",
                            "3,682", "3,1x", "3,99999999999"}) {
        EXPECT_EQ(E::ConvertToDuo(bad), std::nullopt) << bad;
        // out starts with a value, which shows that a failed parse clears it.
        std::optional<Duo> out = Duo(5, 5);
        EXPECT_FALSE(E::TryConvertDuo(bad, out)) << bad;
        EXPECT_EQ(out, std::nullopt);
    }
    std::optional<Duo> out;
    EXPECT_TRUE(E::TryConvertDuo("9,681", out));
    EXPECT_EQ(out, std::optional<Duo>(Duo(9, 681)));
}

TEST(Duo, RandomStaysInsideItsRange) {
    bool seenLow = false;
    bool seenHigh = false;
    for (int i = 0; i < 400; ++i) {
        const int e = E::ToInt(Duo::Random(Duo(8, 0), 4));  // exponents 8 ... 11
        EXPECT_GE(e, 8);
        EXPECT_LE(e, 11);
        seenLow |= e == 8;
        seenHigh |= e == 11;
        // The upper Duo, exponent 11, is not included.
        const int m = E::ToInt(Duo::Random(Duo(8, 0), Duo(1, 1)));  // 8 ... 10
        EXPECT_GE(m, 8);
        EXPECT_LE(m, 10);
    }
    EXPECT_TRUE(seenLow);
    EXPECT_TRUE(seenHigh);
}

TEST(Duo, RandomWithMaxBelowMinIsLoggedAndGivesMin) {
    engine::LogCapture log;
    EXPECT_EQ(Duo::Random(Duo(1, 1), Duo(1, 0)), Duo(1, 1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(Duo, WeightedRandomPicksTheTopByWeight) {
    for (int i = 0; i < 50; ++i) {
        // A weight above any draw gives min plus the range: 2 + 5 = 7.
        EXPECT_EQ(Duo::WeightedRandom(Duo(2, 0), 5, 1.5f), Duo(7, 0));    // always above a draw
        const int e = E::ToInt(Duo::WeightedRandom(Duo(2, 0), 5, -1.f));  // never
        EXPECT_GE(e, 2);
        EXPECT_LE(e, 5);  // Random(min, range - 1): 2 ... 5
    }
}

}  // namespace
