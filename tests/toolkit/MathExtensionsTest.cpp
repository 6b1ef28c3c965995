/*
 * Checks the number, vector and colour helpers, mostly by comparing single calls with values
 * worked out by hand. Many cases sit on an edge where related helpers differ: swapped bounds,
 * input outside 0 to 1, negative numbers, zero counts or a single slot. Helpers that reject input
 * log an error and still return a usable value, so those tests check both. The last two tests need
 * engine state, a screen density and a World with objects in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/visual/MeshRenderer.h"
#include "toolkit/math/KorvelColorExtensions.h"
#include "toolkit/math/KorvelMathExtensions.h"
#include "toolkit/math/KorvelVectorExtensions.h"

namespace {

using M = KorvelMathExtensions;
using V = KorvelVectorExtensions;

TEST(KorvelMath, BetweenInclusiveExclusiveAndSwapped) {
    // The flag decides whether a value equal to a bound counts as between.
    EXPECT_TRUE(M::Between(5, 5, 10, true));
    EXPECT_FALSE(M::Between(5, 5, 10, false));
    EXPECT_TRUE(M::Between(7, 5, 10, false));
    EXPECT_FALSE(M::Between(7, 10, 5, true));  // ints are not swapped
    // Float bounds are put in order first, so 10 and 5 still mean 5 to 10.
    EXPECT_TRUE(M::Between(7.f, 10.f, 5.f, true));
    EXPECT_TRUE(M::Between(10.f, 10.f, 5.f, true));
    EXPECT_FALSE(M::Between(10.f, 10.f, 5.f, false));
}

TEST(KorvelMath, ComparisonsWithTolerance) {
    EXPECT_TRUE(M::Approximately(0.25f, 0.25f));
    // nextafter gives the very next float above 0.1, and even that small gap counts as different.
    EXPECT_FALSE(M::Approximately(0.1f, std::nextafter(0.1f, 1.f)));
    EXPECT_TRUE(M::IsEqual(1.05f, 1.f, 0.1f));
    EXPECT_FALSE(M::IsEqual(1.2f, 1.f, 0.1f));
    EXPECT_TRUE(M::InRange(3.f, 3.f, 4.f));
    EXPECT_FALSE(M::InRange(4.5f, 3.f, 4.f));
}

TEST(KorvelMath, PowIsRepeatedMultiplicationAndOneForNonPositive) {
    EXPECT_EQ(M::Pow(2, 10), 1024);
    EXPECT_EQ(M::Pow(2, 0), 1);
    // An exponent of zero or less gives 1, so this is not 0.125.
    EXPECT_EQ(M::Pow(2, -3), 1);
    EXPECT_FLOAT_EQ(M::Pow(1.5f, 3), 3.375f);
    EXPECT_FLOAT_EQ(M::Pow(2.f, -3), 1.f);
    EXPECT_DOUBLE_EQ(M::Pow(-3.0, 3), -27.0);
}

TEST(KorvelMath, LerpMapNormalizePercentage) {
    // t comes first, then the two ends. It is limited to 0 to 1, as the next two lines show.
    EXPECT_DOUBLE_EQ(M::Lerp(0.25, 10.0, 20.0), 12.5);
    EXPECT_DOUBLE_EQ(M::Lerp(1.5, 10.0, 20.0), 20.0);
    EXPECT_DOUBLE_EQ(M::Lerp(-1.0, 10.0, 20.0), 10.0);
    EXPECT_FLOAT_EQ(M::Normalize(15.f, 10.f, 20.f), 0.5f);
    // 15 is halfway from 10 to 20, and halfway from 100 to 200 is 150.
    EXPECT_FLOAT_EQ(M::Map(15.f, 10.f, 20.f, 100.f, 200.f), 150.f);
    // Map does not clamp: 25 lies 1.5 ranges along, which gives -1.5.
    EXPECT_FLOAT_EQ(M::Map(25.f, 10.f, 20.f, 0.f, -1.f), -1.5f);
    // (30 - 20) / (60 - 20) is 0.25, given as 25.
    EXPECT_FLOAT_EQ(M::Percentage(30.f, 20.f, 60.f), 25.f);
    // Inverse changes the sign and is not 1 / x.
    EXPECT_EQ(M::Inverse(4), -4);
    EXPECT_FLOAT_EQ(M::Inverse(0.5f), -0.5f);
    const glm::vec2 up = M::DegreeToDirection(90.f);
    EXPECT_NEAR(up.x, 0.f, 1e-6f);
    EXPECT_NEAR(up.y, 1.f, 1e-6f);
}

TEST(KorvelMath, ComplementOutsideTheUnitRangeIsAnError) {
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(M::Complement(0.25f), 0.75f);
    EXPECT_DOUBLE_EQ(M::Complement(1.0), 0.0);
    EXPECT_TRUE(log.Entries().empty());
    // The input is limited before it is subtracted from 1: 1.5 counts as 1 and gives 0, -2 counts
    // as 0 and gives 1. NaN ends up like the low side.
    EXPECT_FLOAT_EQ(M::Complement(1.5f), 0.f);
    EXPECT_DOUBLE_EQ(M::Complement(-2.0), 1.0);
    EXPECT_FLOAT_EQ(M::Complement(std::numeric_limits<float>::quiet_NaN()), 1.f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Expects value between in range 0 to 1."), 3);
}

TEST(KorvelMath, LimitedIndexRepeatsEachIndexAndCycles) {
    // arraySize 3, repeatCount 2: 0 0 1 1 2 2 0 0 ...
    const int expected[] = {0, 0, 1, 1, 2, 2, 0, 0, 1};
    // Each index is held for two steps: 5 / 2 is 2, and 8 / 2 is 4, which wraps to 1 in an array
    // of three.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(M::CalculateLimitedIndex(i, 3, 2), expected[i]) << i;
    EXPECT_EQ(M::CalculateLimitedIndex(-1, 3, 2), 2);  // never a negative index
    engine::LogCapture log;
    // A zero size or repeat count would mean dividing by zero, so each is logged and answered with
    // 0.
    EXPECT_EQ(M::CalculateLimitedIndex(5, 0, 2), 0);
    EXPECT_EQ(M::CalculateLimitedIndex(5, 3, 0), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(KorvelMath, RepeatIndexCyclesTheLastEntries) {
    const int input[] = {0, 9, 10, 11, 12, 13, 14};
    const int expected[] = {0, 9, 9, 7, 8, 9, 7};
    for (int i = 0; i < 7; ++i) {
        // Indexes up to 9 pass through unchanged. Past the end only the last three entries are
        // used, so 11, 12, 13 and 14 give 7, 8, 9 and 7 again.
        EXPECT_EQ(M::CalculateRepeatIndex(input[i], 10, 3), expected[i]) << input[i];
    }
    engine::LogCapture log;
    // With no entries to cycle through, the last index is returned and an error logged.
    EXPECT_EQ(M::CalculateRepeatIndex(12, 10, 0), 9);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(KorvelVector, SwizzlesAndGroundProjection) {
    const glm::vec3 v(1.f, 2.f, 3.f);
    EXPECT_EQ(V::xy(v), glm::vec2(1.f, 2.f));
    EXPECT_EQ(V::xz(v), glm::vec2(1.f, 3.f));
    EXPECT_EQ(V::yz(v), glm::vec2(2.f, 3.f));
    EXPECT_EQ(V::zy(v), glm::vec2(3.f, 2.f));
    EXPECT_EQ(V::x0z(v), glm::vec3(1.f, 0.f, 3.f));
    EXPECT_EQ(V::xy0(glm::vec2(4.f, 5.f)), glm::vec3(4.f, 5.f, 0.f));
    // The second component goes into z, which lays a flat point on the ground plane.
    EXPECT_EQ(V::x0y(glm::vec2(4.f, 5.f)), glm::vec3(4.f, 0.f, 5.f));
}

TEST(KorvelVector, IntegerAbsClampNaN) {
    // With true each part is rounded to the nearest integer. With false, below, it is rounded
    // down, so -1.4 becomes -2 where a cast would give -1.
    EXPECT_EQ(V::ToInt(glm::vec3(1.6f, -1.4f, -1.6f), true), glm::ivec3(2, -1, -2));
    EXPECT_EQ(V::ToInt(glm::vec3(1.6f, -1.4f, -1.6f), false), glm::ivec3(1, -2, -2));
    EXPECT_EQ(V::Abs(glm::vec3(-1.f, 2.f, -3.f)), glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(V::Abs(glm::vec2(-1.f, -0.5f)), glm::vec2(1.f, 0.5f));
    // The x bounds are given as 1 and 0, the wrong way round, and are put in order per axis, so 5
    // is limited to 1.
    EXPECT_EQ(
        V::Clamp(glm::vec3(5.f, -5.f, 0.5f), glm::vec3(1.f, 1.f, 0.f), glm::vec3(0.f, 2.f, 1.f)),
        glm::vec3(1.f, 1.f, 0.5f));
    EXPECT_FALSE(V::IsNaN(glm::vec3(1.f)));
    // One NaN component is enough.
    EXPECT_TRUE(V::IsNaN(glm::vec3(0.f, std::nanf(""), 0.f)));
}

TEST(KorvelVector, RandomSpreadsStayInBounds) {
    // The zero extent in z pins that component to 0 in both spreads.
    const glm::vec3 extent(1.f, 2.f, 0.f);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 a = V::Random0(extent);
        const glm::vec3 b = V::RandomMinus(extent);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(a[c], 0.f);
            EXPECT_LE(a[c], extent[c]);
            EXPECT_GE(b[c], -extent[c]);
            EXPECT_LE(b[c], extent[c]);
        }
        const float r = V::MinMaxRandom(glm::vec2(3.f, 4.f));
        EXPECT_GE(r, 3.f);
        EXPECT_LE(r, 4.f);
    }
}

TEST(KorvelVector, AnglesCounterClockwiseFromX) {
    struct Case {
        glm::vec2 v;
        float degrees;
    };
    // Angles are not all in one 0 to 360 turn: (1, -1) reads -45, while (-1, -1) reads 225 and (0,
    // -1) reads 270. The zero vector has no direction and gives 180.
    const Case cases[] = {
        {{1.f, 0.f}, 0.f},    {{0.f, 1.f}, 90.f},   {{-1.f, 0.f}, 180.f},
        {{0.f, -1.f}, 270.f}, {{1.f, -1.f}, -45.f}, {{-1.f, -1.f}, 225.f},
        {{-1.f, 1.f}, 135.f}, {{3.f, 3.f}, 45.f},   {{0.f, 0.f}, 180.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(V::ToAngle(c.v), c.degrees, 1e-3f) << c.v.x << "," << c.v.y;
    }
    // This is the turn between two directions. Taken as points, the line from one to the other
    // would have an angle of 135.
    EXPECT_NEAR(V::AngleTo({1.f, 0.f}, {0.f, 1.f}), 90.f, 1e-3f);
}

TEST(KorvelVector, ClockwiseByTheShorterTurn) {
    // True when the shorter turn raises the angle.
    EXPECT_TRUE(V::IsClockwise(10.f, 20.f));
    EXPECT_FALSE(V::IsClockwise(20.f, 10.f));
    EXPECT_FALSE(V::IsClockwise(10.f, 350.f));  // -20 the short way
    EXPECT_TRUE(V::IsClockwise(350.f, 10.f));
    // 740 is two full turns and 20 degrees, so the turn is +20.
    EXPECT_TRUE(V::IsClockwise(0.f, 740.f));
    EXPECT_FALSE(V::IsClockwise(5.f, 5.f));
}

TEST(KorvelVector, LinesAndRotation) {
    const glm::vec3 p(3.f, 4.f, 0.f);
    // The point lies beyond x = 1, and the distance is still the straight drop of 4, so the line
    // has no ends.
    EXPECT_FLOAT_EQ(V::DistanceToLine(p, glm::vec3(0.f), glm::vec3(1.f, 0.f, 0.f)), 4.f);
    // The third argument is a direction, here of length 5. Its length must not affect the result,
    // which is the point straight below p at y = 1.
    const glm::vec3 n =
        V::NearestPointOnLine(p, glm::vec3(0.f, 1.f, 0.f), glm::vec3(5.f, 0.f, 0.f));
    EXPECT_NEAR(glm::distance(n, glm::vec3(3.f, 1.f, 0.f)), 0.f, 1e-5f);
    const glm::vec2 r = V::Rotate(glm::vec2(1.f, 0.f), 90.f);
    EXPECT_NEAR(r.x, 0.f, 1e-6f);
    EXPECT_NEAR(r.y, 1.f, 1e-6f);
}

TEST(KorvelVector, MinMaxLerpAlongTheSlots) {
    const glm::vec2 range(10.f, 20.f);
    EXPECT_FLOAT_EQ(V::MinMaxLerp(range, 0, 5, false, 0), 10.f);
    // Slot 2 of 5 is 2 / (5 - 1) = 0.5 of the way, because the last slot has to reach the end
    // value.
    EXPECT_FLOAT_EQ(V::MinMaxLerp(range, 2, 5, false, 0), 15.f);
    EXPECT_FLOAT_EQ(V::MinMaxLerp(range, 4, 5, false, 0), 20.f);
    // Reversed, slot 1 is 1 - 0.25 = 0.75 of the way.
    EXPECT_FLOAT_EQ(V::MinMaxLerp(range, 1, 5, true, 0), 17.5f);
    // The total of 2 is raised to 5, so slot 1 is a quarter of the way.
    EXPECT_FLOAT_EQ(V::MinMaxLerp(range, 1, 2, false, 5), 12.5f);  // minimumTotal wins
    EXPECT_FLOAT_EQ(V::MinMaxLerp(range, 9, 5, false, 0), 20.f);   // clamped
    // One slot: no division by zero, the start value.
    EXPECT_FLOAT_EQ(V::MinMaxLerp(range, 0, 1, false, 0), 10.f);
    // Reversing turns the single slot's 0 into 1, the end value.
    EXPECT_FLOAT_EQ(V::MinMaxLerp(range, 0, 1, true, 1), 20.f);
}

TEST(KorvelColor, ChangeAlphaAndColour) {
    const engine::Color c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(KorvelColorExtensions::ChangeAlpha(c, 0.9f), engine::Color(0.1f, 0.2f, 0.3f, 0.9f));
    // The new colour's alpha of 1 is ignored, and the old 0.4 stays.
    EXPECT_EQ(KorvelColorExtensions::ChangeColor(c, engine::Color(1.f, 0.5f, 0.f, 1.f)),
              engine::Color(1.f, 0.5f, 0.f, 0.4f));
}

// A centimetre on a 254-dpi screen is 100 pixels; the offset follows the screen's density.
TEST(KorvelVector, AddScreenSpaceCmMovesByCentimetresOfTheScreen) {
    engine::Screen::SetDpi(254.f);
    // 254 / 2.54 is 100 pixels per centimetre, so x is 10 + 100 and y is 20 - 50.
    glm::vec2 p = V::AddScreenSpaceCm({10.f, 20.f}, {1.f, -0.5f});
    EXPECT_FLOAT_EQ(p.x, 110.f);
    EXPECT_FLOAT_EQ(p.y, -30.f);
    engine::Screen::SetDpi(508.f);
    // 2.54 cm is one inch, so the offset equals the density, 508.
    p = V::AddScreenSpaceCm({0.f, 0.f}, {2.54f, 0.f});
    EXPECT_FLOAT_EQ(p.x, 508.f);
    EXPECT_FLOAT_EQ(p.y, 0.f);
    // The density is shared by the whole program, so it is put back for the tests that follow.
    engine::Screen::Reset();
}

// A mesh's colour is read and painted through its renderer, or through any component on its
// object; without a mesh the colour reads white and painting does nothing.
TEST(KorvelColor, MeshColourReadAndPainted) {
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Crate");
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->color = engine::Color(0.2f, 0.4f, 0.6f, 1.f);
    EXPECT_EQ(KorvelColorExtensions::GetMeshColor(mesh), engine::Color(0.2f, 0.4f, 0.6f, 1.f));
    KorvelColorExtensions::ChangeMeshColor(mesh, engine::Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(mesh->color, engine::Color(1.f, 0.f, 0.f, 1.f));
    // The transform leads to the mesh on the same object, and alpha is painted along with the
    // rest.
    KorvelColorExtensions::ChangeMeshColor(go->transform(), engine::Color(0.f, 1.f, 0.f, 0.5f));
    EXPECT_EQ(KorvelColorExtensions::GetMeshColor(mesh), engine::Color(0.f, 1.f, 0.f, 0.5f));

    EXPECT_EQ(KorvelColorExtensions::GetMeshColor(nullptr), engine::Color::white());
    engine::GameObject* bare = world.CreateGameObject("Empty");
    KorvelColorExtensions::ChangeMeshColor(bare->transform(), engine::Color(1.f, 0.f, 0.f, 1.f));
    // The cast gives the null pointer a type, so that the overload for a renderer is the one
    // called.
    KorvelColorExtensions::ChangeMeshColor(static_cast<engine::MeshRenderer*>(nullptr),
                                           engine::Color::white());
    // Painting an object without a mesh doesn't add a renderer to it.
    EXPECT_EQ(bare->GetComponent<engine::MeshRenderer>(), nullptr);
}

}  // namespace
