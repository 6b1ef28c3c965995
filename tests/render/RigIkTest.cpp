// The animator's IK goals on a rigged figure: a hand goal turns the arm about its shoulder so
// the hand points at the goal, blended by the goal's weight; a goal out of reach is pointed at;
// without a goal nothing moves.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RigFigure.h"
#include "engine/anim/IkTargets.h"

using namespace engine;
using rigtest::BuildFigure;
using rigtest::Figure;

namespace {

class RigIkTest : public ::testing::Test {
protected:
    World world;
};

// The figure's right arm: a capsule of half height 0.33 hanging from (0.35, 1.53, 0).
constexpr glm::vec3 kShoulder = rigtest::kRightShoulder;
constexpr float kArm = 0.66f;

}  // namespace

TEST_F(RigIkTest, AHandGoalTurnsTheArmAboutItsShoulder) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    const glm::vec3 rest = f.rig->DrawnTip(RigRole::RightArm);
    EXPECT_NEAR(glm::distance(rest, kShoulder - glm::vec3(0.f, kArm, 0.f)), 0.f, 1e-4f);

    struct Case {
        glm::vec3 goal;
        float weight;
        glm::vec3 expected;
        const char* what;
    };
    const glm::vec3 ahead = kShoulder + glm::vec3(0.f, 0.f, kArm);
    const glm::vec3 down = kShoulder - glm::vec3(0.f, kArm, 0.f);
    const glm::vec3 half = kShoulder + glm::normalize(glm::vec3(0.f, -1.f, 1.f)) * kArm;
    const Case cases[] = {
        {ahead, 1.f, ahead, "in reach: the hand on the goal"},
        {kShoulder + glm::vec3(0.f, 0.f, 5.f), 1.f, ahead, "out of reach: pointed at"},
        {ahead, 0.5f, half, "half weight: half way"},
        {ahead, 0.f, down, "no weight: the animated pose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IkGoal& g = f.animator->ik.goal(AvatarIkGoal::RightHand);
        g.position = c.goal;
        g.positionWeight = c.weight;
        EXPECT_NEAR(glm::distance(f.rig->DrawnTip(RigRole::RightArm), c.expected), 0.f, 1e-3f);
        // The other arm has no goal and hangs as it did.
        EXPECT_NEAR(glm::distance(f.rig->DrawnTip(RigRole::LeftArm),
                                  glm::vec3(-kShoulder.x, kShoulder.y - kArm, 0.f)),
                    0.f, 1e-3f);
    }
}

TEST_F(RigIkTest, FootGoalsMoveTheLegsAndBadGoalsMoveNothing) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    const glm::vec3 legRest = f.rig->DrawnTip(RigRole::LeftLeg);
    IkGoal& foot = f.animator->ik.goal(AvatarIkGoal::LeftFoot);
    foot.positionWeight = 1.f;
    foot.position = rigtest::kLeftHip + glm::vec3(0.f, 0.f, 2.f);  // kicked straight ahead
    const glm::vec3 kicked = f.rig->DrawnTip(RigRole::LeftLeg);
    EXPECT_NEAR(kicked.y, rigtest::kLeftHip.y, 1e-3f);
    EXPECT_GT(kicked.z, 0.5f);
    // A goal on the joint itself, or not a number, leaves the limb alone.
    foot.position = rigtest::kLeftHip;
    EXPECT_NEAR(glm::distance(f.rig->DrawnTip(RigRole::LeftLeg), legRest), 0.f, 1e-4f);
    foot.position = glm::vec3(std::nanf(""), 0.f, 0.f);
    EXPECT_NEAR(glm::distance(f.rig->DrawnTip(RigRole::LeftLeg), legRest), 0.f, 1e-4f);
    EXPECT_EQ(
        RigLimbIkTurn(glm::vec3(0.f), glm::vec3(0.f, -1.f, 0.f), glm::vec3(0.f, 0.f, 1.f), 0.f),
        glm::mat4(1.f));
}
