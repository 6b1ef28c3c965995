/*
 * Checks AnimationCurve against values worked out by hand. Keys are held sorted by time, each pair
 * is joined by a cubic that follows the tangents, and a time outside the keys is first handled by
 * the wrap mode of that side. A Keyframe is given as time, value, incoming tangent, outgoing
 * tangent. The key-editing calls answer with the key's index, or -1 when they refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

// A curve without keys gives 0. With one key its value holds everywhere, and its tangents of 1
// have no effect.
TEST(AnimationCurve, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    const AnimationCurve one{{2.f, 7.f, 1.f, 1.f}};
    EXPECT_EQ(one.Evaluate(-10.f), 7.f);
    EXPECT_EQ(one.Evaluate(2.f), 7.f);
    EXPECT_EQ(one.Evaluate(99.f), 7.f);
}

TEST(AnimationCurve, LinearIsAStraightLine) {
    const AnimationCurve c = AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f);
    for (float t : {1.f, 1.5f, 2.f, 2.9f, 3.f}) {
        // The slope is (20 - 10) / (3 - 1) = 5, so 1.5 gives 12.5.
        EXPECT_NEAR(c.Evaluate(t), 10.f + 5.f * (t - 1.f), 1e-4f) << t;
    }
    EXPECT_EQ(c.Evaluate(0.f), 10.f);  // clamped before and after
    EXPECT_EQ(c.Evaluate(5.f), 20.f);
}

TEST(AnimationCurve, EaseInOutIsTheSmoothStep) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.75f, 1.f}) {
        // At 0.25 the formula gives 0.0625 × 2.5 = 0.15625, below the straight line as an ease-in
        // should be.
        EXPECT_NEAR(c.Evaluate(t), t * t * (3.f - 2.f * t), 1e-5f) << t;
    }
    // Flat at the ends.
    EXPECT_NEAR(c.Evaluate(0.001f), 0.f, 1e-5f);
    const AnimationCurve scaled = AnimationCurve::EaseInOut(2.f, 10.f, 4.f, 30.f);
    // 3 is the middle of 2 to 4, so the value is the middle of 10 to 30.
    EXPECT_NEAR(scaled.Evaluate(3.f), 20.f, 1e-4f);
}

TEST(AnimationCurve, HermiteUsesTheTangents) {
    // Slope 2 leaving (0, 0), slope 0 arriving at (1, 1): h10 and h01 at s = 0.5.
    const AnimationCurve c{{0.f, 0.f, 0.f, 2.f}, {1.f, 1.f, 0.f, 0.f}};
    // At s = 0.5, h10 = s³ - 2s² + s = 0.125 and h01 = 3s² - 2s³ = 0.5, which gives 0.25 + 0.5 =
    // 0.75.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.125f * 2.f + 0.5f, 1e-5f);
    // Tangents are per unit of time: a segment twice as long bends twice as much.
    const AnimationCurve wide{{0.f, 0.f, 0.f, 2.f}, {2.f, 1.f, 0.f, 0.f}};
    // The tangent is multiplied by the segment's length of 2, so the result is 0.5 + 0.5 = 1.
    // Without that factor it would be 0.75 again.
    EXPECT_NEAR(wide.Evaluate(1.f), 0.125f * 2.f * 2.f + 0.5f, 1e-5f);
    // An infinite tangent makes a step.
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step{{0.f, 1.f, 0.f, inf}, {1.f, 5.f, 0.f, 0.f}};
    // The left value holds right up to the next key. Put into the cubic, the infinity would spoil
    // the result.
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_EQ(step.Evaluate(1.f), 5.f);
}

// AddKey returns the place the key took: time 0 goes in front of time 2 and gets 0, then time 1
// lands between them and gets 1. A time already in use is refused, and so is NaN, which has no
// place in any order.
TEST(AnimationCurve, AddKeyKeepsKeysSortedAndRefusesDuplicates) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey({2.f, 20.f}), 0);
    EXPECT_EQ(c.AddKey({0.f, 0.f}), 0);
    EXPECT_EQ(c.AddKey({1.f, 10.f}), 1);
    EXPECT_EQ(c.AddKey({1.f, 99.f}), -1);
    EXPECT_EQ(c.AddKey({std::nanf(""), 1.f}), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 0.f);
    // Still 10, so the refused key did not overwrite the one already at time 1.
    EXPECT_EQ(c[1].value, 10.f);
    EXPECT_EQ(c[2].time, 2.f);
    EXPECT_EQ(c.Evaluate(1.f), 10.f);

    // Keys given out of order in the list constructor.
    const AnimationCurve listed{{3.f, 3.f}, {1.f, 1.f}, {2.f, 2.f}};
    EXPECT_EQ(listed[0].time, 1.f);
    EXPECT_EQ(listed[2].time, 3.f);
}

TEST(AnimationCurve, AddKeyByValueFollowsItsNeighbours) {
    AnimationCurve c;
    c.AddKey(0.f, 0.f);
    c.AddKey(2.f, 4.f);
    // The slopes to the neighbours are (2 - 0) / 1 and (4 - 2) / 1, both 2, so the new key gets 2
    // on either side.
    const int mid = c.AddKey(1.f, 2.f);
    ASSERT_EQ(mid, 1);
    EXPECT_FLOAT_EQ(c[1].inTangent, 2.f);
    EXPECT_FLOAT_EQ(c[1].outTangent, 2.f);
}

TEST(AnimationCurve, MoveAndRemoveKeys) {
    AnimationCurve c{{0.f, 0.f}, {1.f, 1.f}, {2.f, 2.f}};
    // Moving the first key to time 3 puts it last, so it now has index 2 and the others move down.
    // Indices held from before a move may be stale.
    EXPECT_EQ(c.MoveKey(0, {3.f, 3.f}), 2);
    EXPECT_EQ(c[0].time, 1.f);
    EXPECT_EQ(c.MoveKey(0, {2.f, 9.f}), -1);  // another key there: unchanged
    EXPECT_EQ(c[0].time, 1.f);
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c.MoveKey(7, {5.f, 5.f}), -1);
    EXPECT_TRUE(c.RemoveKey(1));
    EXPECT_FALSE(c.RemoveKey(5));
    EXPECT_FALSE(c.RemoveKey(-1));
    EXPECT_EQ(c.length(), 2);
}

// The range is 2 long and 1 time unit is worth 5. Loop takes 0.5 to 2.5, which gives 7.5, and -2
// to 2, which gives 5. PingPong repeats every 4: 3.5 turns back to 2.5 for 7.5, 6 falls on 2 for
// 5, and -1 falls on 3 for 10.
TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(1.f, 0.f, 3.f, 10.f);  // range 1 ... 3
    struct Case {
        WrapMode mode;
        float time;
        float expected;
    };
    const Case cases[] = {
        {WrapMode::Clamp, -5.f, 0.f},        {WrapMode::Clamp, 8.f, 10.f},
        {WrapMode::ClampForever, 8.f, 10.f}, {WrapMode::Loop, 3.5f, 2.5f},
        {WrapMode::Loop, 5.f, 0.f},          {WrapMode::Loop, 0.5f, 7.5f},
        {WrapMode::Loop, -2.f, 5.f},         {WrapMode::PingPong, 3.5f, 7.5f},
        {WrapMode::PingPong, 5.f, 0.f},      {WrapMode::PingPong, 6.f, 5.f},
        {WrapMode::PingPong, 0.5f, 2.5f},    {WrapMode::PingPong, -1.f, 10.f},
    };
    for (const Case& k : cases) {
        // Both sides get the same mode, so one table can hold times before and after the range.
        c.SetPreWrapMode(k.mode);
        c.SetPostWrapMode(k.mode);
        EXPECT_NEAR(c.Evaluate(k.time), k.expected, 1e-4f)
            << static_cast<int>(k.mode) << " at " << k.time;
    }
    // Inside the range the wrap mode plays no part: the last key is reached, not looped.
    c.SetPostWrapMode(WrapMode::Loop);
    EXPECT_EQ(c.Evaluate(3.f), 10.f);
}

TEST(AnimationCurve, PreAndPostModesAreIndependent) {
    AnimationCurve c = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    c.SetPreWrapMode(WrapMode::Clamp);
    c.SetPostWrapMode(WrapMode::Loop);
    EXPECT_NEAR(c.Evaluate(-0.25f), 0.f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5f);
    // Infinity has no position inside a loop, so even with Loop set the last value is given; NaN
    // gives 0.
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::infinity()), 1.f);
    EXPECT_EQ(c.Evaluate(std::nanf("")), 0.f);
}

TEST(AnimationCurve, ConstantHoldsItsValue) {
    const AnimationCurve c = AnimationCurve::Constant(0.f, 2.f, 4.5f);
    // The times lie before, on, between and after the keys, and the value is compared exactly.
    for (float t : {-1.f, 0.f, 0.7f, 2.f, 3.f}) EXPECT_EQ(c.Evaluate(t), 4.5f);
}

}  // namespace
