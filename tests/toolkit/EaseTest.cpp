/*
 * Checks the easing curves against a table of expected values, then the helpers built around them.
 * EaseHelper::Ease and engine::EvaluateEase pick a curve by its enum kind and must agree, while
 * the named EaseHelper functions call a curve directly, some of them over a start and end value. A
 * LogCapture in several tests shows that only an undefined kind logs an error. Spring, Punch and
 * Slerp are separate curves with checks of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "toolkit/math/EaseHelper.h"

namespace {

using engine::Ease;

// One table row: a curve and its expected values at 0, 0.3, 0.5 and 1.
struct EaseCase {
    Ease ease;
    // Not zero for every curve: InExpo starts at 2^-10, about 0.00098, and InOutExpo at half of
    // that. OutExpo and InOutExpo stop short of 1 by the same amounts.
    float at0;
    // Needed because every InOut curve gives 0.5 at the midpoint, so only an off-centre sample
    // tells them apart.
    float at03;
    float at05;
    float at1;
};

// Reference values worked out from the curve equations independently of the code.
constexpr EaseCase kCases[] = {
    {Ease::Linear, 0.f, 0.3f, 0.5f, 1.f},
    {Ease::InSine, 0.f, 0.108993476f, 0.292893219f, 1.f},
    {Ease::OutSine, 0.f, 0.4539905f, 0.707106781f, 1.f},
    {Ease::InOutSine, 0.f, 0.206107374f, 0.5f, 1.f},
    {Ease::InQuad, 0.f, 0.09f, 0.25f, 1.f},
    {Ease::OutQuad, 0.f, 0.51f, 0.75f, 1.f},
    {Ease::InOutQuad, 0.f, 0.18f, 0.5f, 1.f},
    {Ease::InCubic, 0.f, 0.027f, 0.125f, 1.f},
    {Ease::OutCubic, 0.f, 0.657f, 0.875f, 1.f},
    {Ease::InOutCubic, 0.f, 0.108f, 0.5f, 1.f},
    {Ease::InQuart, 0.f, 0.0081f, 0.0625f, 1.f},
    {Ease::OutQuart, 0.f, 0.7599f, 0.9375f, 1.f},
    {Ease::InOutQuart, 0.f, 0.0648f, 0.5f, 1.f},
    {Ease::InQuint, 0.f, 0.00243f, 0.03125f, 1.f},
    {Ease::OutQuint, 0.f, 0.83193f, 0.96875f, 1.f},
    {Ease::InOutQuint, 0.f, 0.03888f, 0.5f, 1.f},
    {Ease::InExpo, 0.0009765625f, 0.0078125f, 0.03125f, 1.f},
    {Ease::OutExpo, 0.f, 0.875f, 0.96875f, 0.999023438f},
    {Ease::InOutExpo, 0.00048828125f, 0.03125f, 0.5f, 0.999511719f},
    {Ease::InCirc, 0.f, 0.0460607986f, 0.133974596f, 1.f},
    {Ease::OutCirc, 0.f, 0.714142843f, 0.866025404f, 1.f},
    {Ease::InOutCirc, 0.f, 0.1f, 0.5f, 1.f},
    {Ease::InElastic, 0.f, -0.00390625f, -0.015625f, 1.f},
    {Ease::OutElastic, 0.f, 0.875f, 1.015625f, 1.f},
    {Ease::InOutElastic, 0.f, -0.015625f, 0.5f, 1.f},
    {Ease::InBack, 0.f, -0.08019954f, -0.0876975f, 1.f},
    {Ease::OutBack, 0.f, 0.90713226f, 1.0876975f, 1.f},
    {Ease::InOutBack, 0.f, -0.078833484f, 0.5f, 1.f},
    {Ease::InBounce, 0.f, 0.069375f, 0.234375f, 1.f},
    {Ease::OutBounce, 0.f, 0.680625f, 0.765625f, 1.f},
    {Ease::InOutBounce, 0.f, 0.045f, 0.5f, 1.f},
};

TEST(Ease, EveryKindHasItsEndPointsAndKnownInnerValues) {
    // The minus one leaves out Unset, which has no curve. A kind added to the enum without a row
    // here stops the build.
    static_assert(std::size(kCases) == engine::kEaseKindCount - 1, "one row per defined kind");
    engine::LogCapture log;
    for (const EaseCase& c : kCases) {
        // Names the curve in the message of any check that fails inside this loop.
        SCOPED_TRACE(engine::ToString(c.ease));
        EXPECT_NEAR(EaseHelper::Ease(0.f, c.ease), c.at0, 1e-5f);
        EXPECT_NEAR(EaseHelper::Ease(0.3f, c.ease), c.at03, 1e-5f);
        EXPECT_NEAR(EaseHelper::Ease(0.5f, c.ease), c.at05, 1e-5f);
        EXPECT_NEAR(EaseHelper::Ease(1.f, c.ease), c.at1, 1e-5f);
        // Exact equality, since both calls have to give the same float.
        EXPECT_EQ(engine::EvaluateEase(c.ease, 0.3f), EaseHelper::Ease(0.3f, c.ease));
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Ease, ElasticAndBackEndExactly) {
    for (Ease e :
         {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::OutBack, Ease::OutBounce}) {
        // The table allows an error of 1e-5, but here the curves must land on exactly 1, so that
        // an eased value stops right on its target.
        EXPECT_EQ(engine::EvaluateEase(e, 1.f), 1.f) << engine::ToString(e);
    }
    for (Ease e : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        EXPECT_EQ(engine::EvaluateEase(e, 0.f), 0.f) << engine::ToString(e);
    }
}

TEST(Ease, OutBackOvershootsOnTheWay) {
    float peak = 0.f;
    for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, EaseHelper::EaseOutBack(i / 100.f));
    // The curve passes its target by about a tenth before it settles on 1.
    EXPECT_GT(peak, 1.09f);
    // Mirror of InBack at the midpoint: 1 + 0.0877.
    EXPECT_NEAR(EaseHelper::EaseOutBack(0.5f), 1.0877f, 1e-4f);
}

TEST(Ease, LinearKindLeavesValueAloneButLinearCurveClamps) {
    engine::LogCapture log;
    // Chosen by kind, Linear hands its input back even outside 0 to 1. The Linear function below
    // limits it, so 1.5 becomes 1.
    EXPECT_EQ(EaseHelper::Ease(1.5f, Ease::Linear), 1.5f);
    EXPECT_EQ(EaseHelper::Ease(-0.25f, Ease::Linear), -0.25f);
    EXPECT_EQ(EaseHelper::Linear(1.5f), 1.f);
    EXPECT_EQ(EaseHelper::Linear(-0.5f), 0.f);
    // t = 2 is limited to 1, so the result stops at the end value 20.
    EXPECT_EQ(EaseHelper::Linear(10.f, 20.f, 2.f), 20.f);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Ease, UndefinedKindIsLoggedAndValueReturned) {
    engine::LogCapture log;
    EXPECT_EQ(EaseHelper::Ease(0.3f, Ease::Unset), 0.3f);
    EXPECT_EQ(EaseHelper::Ease(0.7f, static_cast<Ease>(99)), 0.7f);
    // ASSERT ends the test here if the count is wrong, before the entries are indexed.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].text, "Undefined ease used: Unset. Using linear instead...");
    // A value with no enum name is logged as its number, whereas ToString gives "Unknown" for one.
    EXPECT_EQ(log.Entries()[1].text, "Undefined ease used: 99. Using linear instead...");
}

TEST(Ease, NamesFollowTheEnum) {
    EXPECT_STREQ(engine::ToString(Ease::Unset), "Unset");
    EXPECT_STREQ(engine::ToString(Ease::InSine), "InSine");
    EXPECT_STREQ(engine::ToString(Ease::InOutBounce), "InOutBounce");
    EXPECT_STREQ(engine::ToString(static_cast<Ease>(-3)), "Unknown");
    // The numbers are pinned as well as the names, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(Ease::Unset), 0);
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
}

TEST(EaseHelper, RangedFormsScaleTheNormalisedCurve) {
    // InQuad at 0.5 is 0.25, and a quarter of the way from 10 to 20 is 12.5.
    EXPECT_FLOAT_EQ(EaseHelper::EaseInQuad(10.f, 20.f, 0.5f), 12.5f);
    // The end may lie below the start: OutQuad gives 0.75, and 10 - 20 * 0.75 is -5.
    EXPECT_FLOAT_EQ(EaseHelper::EaseOutQuad(10.f, -10.f, 0.5f), -5.f);
    EXPECT_NEAR(EaseHelper::EaseInOutBounce(0.f, 4.f, 0.3f), 4.f * 0.045f, 1e-5f);
    EXPECT_FLOAT_EQ(EaseHelper::EaseInOutElastic(2.f, 3.f, 1.f), 3.f);
    const glm::vec3 a(0.f, 10.f, -2.f);
    const glm::vec3 b(2.f, 20.f, -4.f);
    // Every component uses the same curve value, 0.7071, over its own range, so y rises from 10
    // towards 20 while z falls from -2 towards -4.
    const glm::vec3 mid = EaseHelper::EaseOutSine(a, b, 0.5f);
    EXPECT_NEAR(mid.y, 10.f + 10.f * 0.70710678f, 1e-4f);
    EXPECT_NEAR(mid.z, -2.f - 2.f * 0.70710678f, 1e-4f);
    EXPECT_NEAR(EaseHelper::EaseInSine(a, b, 0.5f).x, 2.f * 0.29289322f, 1e-5f);
    EXPECT_EQ(EaseHelper::EaseOutCirc(a, b, 1.f), b);
}

TEST(EaseHelper, SpringClampsAndSettles) {
    EXPECT_FLOAT_EQ(EaseHelper::Spring(0.f), 0.f);
    EXPECT_FLOAT_EQ(EaseHelper::Spring(1.f), 1.f);
    // Input past 1 is limited to 1 and stays on the end value.
    EXPECT_FLOAT_EQ(EaseHelper::Spring(2.f), 1.f);
    // Halfway the spring is already beyond its target of 1. The ranged form below scales this to
    // 10.51.
    EXPECT_NEAR(EaseHelper::Spring(0.5f), 1.0510158f, 1e-5f);
    EXPECT_NEAR(EaseHelper::Spring(0.f, 10.f, 0.5f), 10.510158f, 1e-4f);
}

TEST(EaseHelper, PunchIsZeroAtTheEnds) {
    EXPECT_EQ(EaseHelper::Punch(3.f, 0.f), 0.f);
    EXPECT_EQ(EaseHelper::Punch(3.f, 1.f), 0.f);
    // The swing can be negative, and it grows in step with the first argument: twice the size
    // gives twice the value below.
    EXPECT_NEAR(EaseHelper::Punch(1.f, 0.5f), -0.0270633f, 1e-6f);
    EXPECT_NEAR(EaseHelper::Punch(2.f, 0.5f), -0.0541266f, 1e-6f);
}

TEST(EaseHelper, SlerpTakesTheShorterWayRound) {
    struct Case {
        float start, end, v, expected;
    };
    // The result carries on from the start angle and isn't wrapped into 0 to 360, so 350 to 10
    // passes 360 and 10 to 350 passes 0. From 170 to -170 the short way is +20, and a quarter of
    // that gives 175.
    const Case cases[] = {
        {10.f, 50.f, 0.5f, 30.f},    // plain
        {350.f, 10.f, 0.5f, 360.f},  // forwards over 360
        {10.f, 350.f, 0.5f, 0.f},    // backwards over 0
        {0.f, 180.f, 0.5f, 90.f},    // exactly half way round stays direct
        {170.f, -170.f, 0.25f, 175.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseHelper::Slerp(c.start, c.end, c.v), c.expected, 1e-4f)
            << c.start << " -> " << c.end;
    }
    EXPECT_EQ(EaseHelper::Slerp(0.4f), 0.4f);
}

}  // namespace
