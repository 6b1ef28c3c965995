// The rig component on a live figure: the state table, reading the animator, the recoil's
// return, copies and bad input.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "RigFigure.h"
#include "engine/core/Log.h"

using namespace engine;
using rigtest::BuildFigure;
using rigtest::Figure;

namespace {

// Sixty steps make one second, so the frame counts below convert to clip time: 30 steps are half a
// second.
constexpr float kFrame = 1.f / 60.f;

class RigFixture : public ::testing::Test {
protected:
    World world;
};

// Compares the parts role by role, then the fall and lift of the whole figure. The tolerance only
// absorbs float rounding, so poses from different phases or motions do not pass as equal.
void ExpectSamePose(const RigPose& a, const RigPose& b) {
    for (std::size_t r = 0; r < kRigRoleCount; ++r) {
        SCOPED_TRACE(RigRoleName(static_cast<RigRole>(r)));
        EXPECT_NEAR(a.parts[r].swing, b.parts[r].swing, 1e-5f);
        EXPECT_NEAR(a.parts[r].raise, b.parts[r].raise, 1e-5f);
        EXPECT_NEAR(glm::distance(a.parts[r].lift, b.parts[r].lift), 0.f, 1e-5f);
    }
    EXPECT_NEAR(a.fall, b.fall, 1e-5f);
    EXPECT_NEAR(glm::distance(a.lift, b.lift), 0.f, 1e-5f);
}

}  // namespace

TEST_F(RigFixture, StateNamesMapToMotionsThroughTheRigsTable) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    struct Row {
        const char* state;
        RigMotion motion;
    };
    const Row defaults[] = {{"Idle", RigMotion::Idle},   {"ZombieRun", RigMotion::Run},
                            {"Walk", RigMotion::Run},    {"Attack2", RigMotion::Attack},
                            {"Die", RigMotion::Die},     {"Death", RigMotion::Die},
                            {"Win", RigMotion::Dance},   {"Dance", RigMotion::Dance},
                            {"Stunned", RigMotion::Idle}};  // unmatched
    // A name that no pattern matches takes unmatchedMotion, which is Idle on a new rig.
    for (const Row& row : defaults) EXPECT_EQ(f.rig->MotionOf(row.state), row.motion) << row.state;

    EXPECT_TRUE(f.rig->MapState("Bite", RigMotion::Attack));
    EXPECT_TRUE(f.rig->MapState("Run", RigMotion::Dance));  // the game's own names win
    // The pattern is "Bite" and the state "ZombieBite": a pattern matches as part of a longer
    // name.
    EXPECT_EQ(f.rig->MotionOf("ZombieBite"), RigMotion::Attack);
    EXPECT_EQ(f.rig->MotionOf("Run"), RigMotion::Dance);
    // The fallback is looked up on each call, so changing the field takes effect without
    // rebuilding the table. With None, a miss can be told from a real Idle, which the cleared
    // table below depends on.
    f.rig->unmatchedMotion = RigMotion::None;
    EXPECT_EQ(f.rig->MotionOf("Stunned"), RigMotion::None);
    f.rig->ClearStateMap();
    EXPECT_EQ(f.rig->MotionOf("Attack"), RigMotion::None);
    // Resetting also drops the patterns added above: "Run" goes from Dance back to Run.
    f.rig->ResetStateMap();
    EXPECT_EQ(f.rig->MotionOf("Attack"), RigMotion::Attack);
    EXPECT_EQ(f.rig->MotionOf("Run"), RigMotion::Run);

    LogCapture log;
    EXPECT_FALSE(f.rig->MapState("", RigMotion::Run));
    EXPECT_EQ(log.Count(LogLevel::Error, "empty state pattern"), 1);
}

TEST_F(RigFixture, PoseFollowsTheAnimatorsStatePhaseAndRunSpeed) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    f.animator->SetFloat("RunSpeed", 0.5f);
    f.animator->Play("Run", 0.25f);
    // No frame has been stepped yet, so the rig must read the animator when asked rather than
    // return a pose stored by an earlier update. Phase and normalized time are both 0.25 because
    // the clip is in its first cycle.
    ExpectSamePose(f.rig->CurrentPose(),
                   RigMotionPose(RigMotion::Run, 0.25f, 0.25f, 0.5f, f.rig->tuning));
    EXPECT_FLOAT_EQ(f.rig->RunSpeed(), 0.5f);

    // Half a second at RunSpeed 0.5 is a quarter of the 1 s clip further on.
    world.StepFrames(30, kFrame);
    const float phase = f.animator->pose().layers.at(0).phase;
    // 0.25 + 0.5 s * 0.5 = 0.5. One frame moves the phase by about 0.008, so the tolerance allows
    // for two frames more or less. The pose below is compared at the phase actually read, which
    // keeps that check tight.
    EXPECT_NEAR(phase, 0.5f, 0.02f);
    ExpectSamePose(f.rig->CurrentPose(),
                   RigMotionPose(RigMotion::Run, phase, phase, 0.5f, f.rig->tuning));

    // The game renames the parameter that scales the swing; the old one no longer counts.
    f.rig->runSpeedParameter = "Pace";
    // The animator was never given a "Pace", so the rig falls back to 1 although "RunSpeed" still
    // holds 0.5.
    EXPECT_FLOAT_EQ(f.rig->RunSpeed(), 1.f);
    ExpectSamePose(f.rig->CurrentPose(),
                   RigMotionPose(RigMotion::Run, phase, phase, 1.f, f.rig->tuning));

    // A state the game maps to an attack.
    f.rig->MapState("Run", RigMotion::Attack);
    ExpectSamePose(f.rig->CurrentPose(),
                   RigMotionPose(RigMotion::Attack, phase, phase, 1.f, f.rig->tuning));
}

TEST_F(RigFixture, AnimatorCrossFadeBlendsTheTwoStatesByItsWeights) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    f.animator->Play("Run", 0.f);
    f.animator->CrossFade("Attack", 0.5f);
    // 15 frames are 0.25 s, the middle of the 0.5 s fade, so both weights should be near one half.
    world.StepFrames(15, kFrame);
    std::vector<RigLayer> layers;
    f.rig->GatherLayers(layers);
    ASSERT_EQ(layers.size(), 2u);
    // The outgoing state comes first and the incoming one second; the indices used below depend on
    // this order.
    EXPECT_EQ(layers[0].motion, RigMotion::Run);
    EXPECT_EQ(layers[1].motion, RigMotion::Attack);
    EXPECT_NEAR(layers[1].weight, 0.5f, 0.05f);
    EXPECT_NEAR(layers[0].weight + layers[1].weight, 1.f, 1e-5f);
    const RigPose mixed = f.rig->CurrentPose();
    ExpectSamePose(mixed, BlendRigPose(layers, 1.f, f.rig->tuning));
    // Neither of the two motions on its own.
    const RigPose attack = RigMotionPose(RigMotion::Attack, layers[1].phase,
                                         layers[1].normalizedTime, 1.f, f.rig->tuning);
    // Running pulls the left arm's swing well below that of a pure attack. A blend that ignored
    // the weights and showed only the newer state would fail here.
    EXPECT_LT(mixed.part(RigRole::LeftArm).swing, attack.part(RigRole::LeftArm).swing - 0.1f);

    world.StepFrames(30, kFrame);  // the fade is over
    // The same vector is passed again and must end with one entry, so GatherLayers has to replace
    // the old contents, not append to them.
    f.rig->GatherLayers(layers);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].motion, RigMotion::Attack);
}

TEST_F(RigFixture, DeathThroughTheAnimatorFallsFlatAndStaysThere) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    f.animator->Play("Run");
    world.StepFrames(5, kFrame);
    f.animator->SetTrigger("Death");
    world.StepFrames(45, kFrame);  // half of the 1.5 s clip
    // The fall is held in radians. The limits are wide because the test fixes only that the figure
    // is on its way down, not the curve of the fall.
    const float halfway = glm::degrees(f.rig->CurrentPose().fall);
    EXPECT_GT(halfway, 10.f);
    EXPECT_LT(halfway, 60.f);
    // Samples at about 1.75, 2.75, 3.75 and 4.75 s, all past the end of the clip. The fall has to
    // hold at 90 degrees; a clip that looped would stand the figure up again.
    for (int second = 0; second < 4; ++second) {
        world.StepFrames(60, kFrame);
        EXPECT_NEAR(glm::degrees(f.rig->CurrentPose().fall), 90.f, 0.5f) << second;
    }
}

TEST_F(RigFixture, RecoilReturnsToRestOverItsRecoveryTime) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    f.rig->recoilRecovery = 0.2f;
    f.rig->SetRecoil(1.f);
    EXPECT_FLOAT_EQ(f.rig->recoil(), 1.f);
    world.StepFrames(6, kFrame);  // 0.1 s
    // Half of the 0.2 s recovery has passed, so half of the recoil is left.
    EXPECT_NEAR(f.rig->recoil(), 0.5f, 0.02f);
    world.StepFrames(12, kFrame);
    // After 0.3 s in all the recovery is over. The value has to stop at exactly 0 and not run on
    // below it.
    EXPECT_FLOAT_EQ(f.rig->recoil(), 0.f);
    EXPECT_FLOAT_EQ(RigRecoilKick(f.rig->recoil(), f.rig->tuning), 0.f);

    // Values outside 0 to 1 are clamped to the nearer end, not refused.
    f.rig->SetRecoil(7.f);
    EXPECT_FLOAT_EQ(f.rig->recoil(), 1.f);
    f.rig->SetRecoil(-1.f);
    EXPECT_FLOAT_EQ(f.rig->recoil(), 0.f);
}

TEST_F(RigFixture, DefaultPivotsAreTheJointsOfTheShapes) {
    Figure f = BuildFigure(world, {2.f, 0.f, 5.f});
    // Moved and turned, the figure has joints whose world positions differ from the rows below, so
    // a pivot stored in world space would not match.
    f.root->transform()->SetEulerAngles({0.f, 90.f, 0.f});  // the rig's space turns with it
    struct Row {
        RigRole role;
        glm::vec3 pivot;
    };
    const Row rows[] = {{RigRole::Body, {0.f, 0.8f, 0.f}},         // bottom of the body
                        {RigRole::Head, {0.f, 1.675f, 0.f}},       // bottom of the head
                        {RigRole::LeftArm, {-0.35f, 1.53f, 0.f}},  // shoulder
                        {RigRole::LeftLeg, rigtest::kLeftHip},
                        {RigRole::Weapon, rigtest::kRightShoulder}};  // given by the builder
    for (const Row& row : rows) {
        SCOPED_TRACE(RigRoleName(row.role));
        const RigPart* found = nullptr;
        // Runs through the whole list, so if a role had several parts the last would be the one
        // checked.
        for (const RigPart& p : f.rig->parts()) found = p.role == row.role ? &p : found;
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(glm::distance(found->pivot, row.pivot), 0.f, 1e-4f);
    }
}

TEST_F(RigFixture, BadPartsAreRefusedWithAMessage) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    // Lives in the same world but not below the rig's root, which is the reason for its refusal.
    GameObject* stranger = world.CreateGameObject("Stranger");
    const std::size_t before = f.rig->parts().size();
    LogCapture log;
    EXPECT_FALSE(f.rig->AddPart(RigRole::Head, nullptr));
    EXPECT_FALSE(f.rig->AddPart(RigRole::Head, stranger->transform()));
    // Role and transform are both valid here, leaving the NaN in the pivot as the only ground for
    // refusal.
    EXPECT_FALSE(
        f.rig->AddPart(RigRole::Head, f.part(RigRole::Head), glm::vec3(std::nanf(""), 0.f, 0.f)));
    EXPECT_EQ(f.rig->parts().size(), before);
    EXPECT_EQ(log.Count(LogLevel::Error, "no part given"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Stranger' is not in the rig's hierarchy"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "not a finite point"), 1);
}

TEST_F(RigFixture, WithoutAPlayingAnimatorTheFigureStandsAtRest) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    f.animator->Play("Run", 0.25f);
    // Makes sure the pose is not at rest beforehand; otherwise the comparison after switching the
    // animator off would prove nothing.
    ASSERT_NE(f.rig->CurrentPose().part(RigRole::LeftLeg).swing, 0.f);
    f.animator->SetEnabled(false);
    ExpectSamePose(f.rig->CurrentPose(), RigPose{});
    f.animator->SetEnabled(true);

    // No animator set: the one on the rig's own object is used.
    Figure g = BuildFigure(world, {3.f, 0.f, 0.f});
    g.rig->SetAnimator(nullptr);
    EXPECT_EQ(g.rig->animator(), g.animator);
    world.Destroy(g.animator);
    // One frame passes after Destroy before the rig is asked again. It must then report no
    // animator rather than keep the old pointer, and fall back to the rest pose and a run speed of
    // 1.
    world.StepFrames(1, kFrame);
    EXPECT_EQ(g.rig->animator(), nullptr);
    ExpectSamePose(g.rig->CurrentPose(), RigPose{});
    EXPECT_FLOAT_EQ(g.rig->RunSpeed(), 1.f);
}

TEST_F(RigFixture, ACopyPosesItsOwnPartsFromItsOwnAnimator) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    GameObject* copy = world.Instantiate(f.root);
    auto* rig = copy->GetComponent<ProceduralRig>();
    auto* animator = copy->GetComponent<Animator>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->animator(), animator);
    ASSERT_EQ(rig->parts().size(), f.rig->parts().size());
    for (const RigPart& p : rig->parts()) {
        ASSERT_NE(p.transform.get(), nullptr);
        // A part still pointing into the original would make the copy move the original's limbs.
        EXPECT_TRUE(p.transform->IsChildOf(copy->transform())) << RigRoleName(p.role);
    }
    f.animator->Play("Attack", 0.25f);
    animator->Play("Run", 0.25f);
    // The two states are chosen to differ in the left leg: a run at phase 0.25 swings it, an
    // attack leaves it at 0. If both rigs read one animator, one of these two checks would fail.
    EXPECT_GT(rig->CurrentPose().part(RigRole::LeftLeg).swing, 0.1f);
    EXPECT_FLOAT_EQ(f.rig->CurrentPose().part(RigRole::LeftLeg).swing, 0.f);
    ASSERT_NE(world.FindService<RigRegistry>(), nullptr);
    // The original and its copy are both registered, so instantiating a rig has to add it to the
    // registry too.
    EXPECT_EQ(world.FindService<RigRegistry>()->rigs().size(), 2u);
}
