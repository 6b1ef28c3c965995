/*
 * Checks the two-bone solver and the IK targets by geometry, without a world or a skeleton. Each
 * solver test passes a shoulder, two bone lengths, a target and a pole, then measures the elbow
 * and hand that come back. Between them the tests cover targets within reach, too far and too
 * close, and input that has no solution.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/anim/IkSolver.h"
#include "engine/anim/IkTargets.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Limb {
    glm::vec3 shoulder;
    float upper;
    float lower;
    glm::vec3 target;
    // A point and not a direction: the elbow bends towards it as seen from the shoulder.
    glm::vec3 pole;
};

// In the nearly straight row the target is 1.999 away with a reach of 2, so the elbow stands only
// about 0.03 off the line, yet still has to pick the right side.
TEST(TwoBoneIk, ReachesAReachableTargetWithTheElbowTowardsThePole) {
    const Limb cases[] = {
        {{0.f, 0.f, 0.f}, 1.f, 1.f, {1.2f, 0.5f, 0.f}, {0.f, -1.f, 0.f}},
        {{0.f, 1.4f, 0.f}, 0.3f, 0.25f, {0.2f, 1.1f, 0.35f}, {0.5f, 1.4f, -1.f}},
        {{2.f, 0.f, -1.f}, 0.5f, 1.f, {2.f, 0.8f, -1.f}, {3.f, 0.f, -1.f}},
        {{0.f, 0.f, 0.f}, 1.f, 1.f, {0.f, 0.f, 1.999f}, {0.f, 5.f, 0.f}},  // nearly straight
    };
    for (const Limb& l : cases) {
        SCOPED_TRACE(l.target.x);
        const TwoBoneIkResult r = SolveTwoBoneIk(l.shoulder, l.upper, l.lower, l.target, l.pole);
        ASSERT_TRUE(r.valid);
        EXPECT_TRUE(r.reached);
        ExpectNear(r.hand, l.target);
        EXPECT_NEAR(glm::distance(l.shoulder, r.elbow), l.upper, 1e-4f);
        EXPECT_NEAR(glm::distance(r.elbow, r.hand), l.lower, 1e-3f);
        // The elbow leaves the shoulder-target line on the pole's side.
        const glm::vec3 axis = glm::normalize(l.target - l.shoulder);
        const glm::vec3 elbowOff = r.elbow - l.shoulder;
        const glm::vec3 poleOff = l.pole - l.shoulder;
        // Taking away the part along the axis leaves the sideways offset. Two such offsets with a
        // positive dot product point to the same side of the limb.
        const glm::vec3 elbowAcross = elbowOff - axis * glm::dot(elbowOff, axis);
        const glm::vec3 poleAcross = poleOff - axis * glm::dot(poleOff, axis);
        EXPECT_GT(glm::dot(elbowAcross, poleAcross), 0.f);
    }
}

TEST(TwoBoneIk, StretchesTowardsATargetOutOfReach) {
    const glm::vec3 shoulder(1.f, 1.f, 1.f);
    const glm::vec3 target(1.f, 1.f, 11.f);
    // The reach is 0.6 + 0.4 = 1 and the target lies 10 away along z, so the straight arm ends at
    // z = 2 with its elbow at 1.6.
    const TwoBoneIkResult r = SolveTwoBoneIk(shoulder, 0.6f, 0.4f, target, {1.f, 3.f, 1.f});
    ASSERT_TRUE(r.valid);
    EXPECT_FALSE(r.reached);
    ExpectNear(r.hand, {1.f, 1.f, 2.f});
    ExpectNear(r.elbow, {1.f, 1.f, 1.6f});
}

// These rows take away a direction the solver would need, such as the one to the target or the one
// to the pole. The result must still be valid, finite and true to both bone lengths.
TEST(TwoBoneIk, FoldsForATargetTooCloseAndNeverGivesNaN) {
    const Limb cases[] = {
        {{0.f, 0.f, 0.f}, 1.f, 0.4f, {0.1f, 0.f, 0.f}, {0.f, 1.f, 0.f}},  // inside the fold
        {{0.f, 0.f, 0.f}, 1.f, 1.f, {0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}},    // on the shoulder
        {{0.f, 0.f, 0.f}, 1.f, 1.f, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},    // pole there too
        {{0.f, 0.f, 0.f}, 1.f, 1.f, {0.f, 1.f, 0.f}, {0.f, 3.f, 0.f}},    // pole on the line
        {{0.f, 0.f, 0.f}, 0.4f, 1.f, {0.f, 0.f, 0.2f}, {1.f, 0.f, 0.f}},  // short upper bone
        {{0.f, 0.f, 0.f}, 1.f, 1.f, {1e-8f, 0.f, 0.f}, {0.f, 1.f, 0.f}},
    };
    for (const Limb& l : cases) {
        SCOPED_TRACE(l.upper);
        const TwoBoneIkResult r = SolveTwoBoneIk(l.shoulder, l.upper, l.lower, l.target, l.pole);
        ASSERT_TRUE(r.valid);
        EXPECT_TRUE(Finite(r.elbow));
        EXPECT_TRUE(Finite(r.hand));
        EXPECT_NEAR(glm::distance(l.shoulder, r.elbow), l.upper, 1e-4f);
        EXPECT_NEAR(glm::distance(r.elbow, r.hand), l.lower, 1e-4f);
        // The hand cannot come closer than the difference of the bones: lengths 1 and 0.4 keep it
        // at least 0.6 away, although the target is at 0.1.
        EXPECT_GE(glm::distance(l.shoulder, r.hand), std::fabs(l.upper - l.lower) - 1e-4f);
    }
}

TEST(TwoBoneIk, BadInputIsReportedAndLeavesTheLimbAtTheShoulder) {
    LogCapture log;
    const float nan = std::nanf("");
    const glm::vec3 s(1.f, 2.f, 3.f);
    const TwoBoneIkResult lengths = SolveTwoBoneIk(s, -1.f, 1.f, {0.f, 0.f, 0.f}, {0.f, 1.f, 0.f});
    const TwoBoneIkResult zero = SolveTwoBoneIk(s, 1.f, 0.f, {0.f, 0.f, 0.f}, {0.f, 1.f, 0.f});
    const TwoBoneIkResult target = SolveTwoBoneIk(s, 1.f, 1.f, {nan, 0.f, 0.f}, {0.f, 1.f, 0.f});
    // All three failures give the same result, a limb collapsed onto the shoulder, so a caller
    // that ignores valid still gets finite positions.
    for (const TwoBoneIkResult& r : {lengths, zero, target}) {
        EXPECT_FALSE(r.valid);
        EXPECT_EQ(r.elbow, s);
        EXPECT_EQ(r.hand, s);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "bone lengths"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "finite positions"), 1);
}

TEST(IkTargetsTest, WeightsBlendAndClear) {
    ExpectNear(BlendIkPosition({0.f, 0.f, 0.f}, {2.f, 4.f, 0.f}, 0.5f), {1.f, 2.f, 0.f});
    // A weight above 1 counts as 1, and in the next line a NaN weight counts as 0, which leaves
    // the animated position as it was.
    ExpectNear(BlendIkPosition({0.f, 0.f, 0.f}, {2.f, 4.f, 0.f}, 3.f), {2.f, 4.f, 0.f});
    ExpectNear(BlendIkPosition({1.f, 0.f, 0.f}, {2.f, 4.f, 0.f}, std::nanf("")), {1.f, 0.f, 0.f});

    IkTargets ik;
    EXPECT_FALSE(ik.Active());
    ik.hint(AvatarIkHint::LeftKnee).weight = 0.2f;
    EXPECT_TRUE(ik.Active());
    ik.Clear();
    EXPECT_FALSE(ik.Active());
    ik.lookAt.weight = 1.f;
    ik.goal(AvatarIkGoal::LeftFoot).rotationWeight = 1.f;
    ik.goal(AvatarIkGoal::LeftFoot).position = glm::vec3(3.f);
    ik.Clear();
    EXPECT_FALSE(ik.Active());
    // Clear drops the weights and leaves the positions alone.
    EXPECT_EQ(ik.goal(AvatarIkGoal::LeftFoot).position, glm::vec3(3.f));
}

}  // namespace
