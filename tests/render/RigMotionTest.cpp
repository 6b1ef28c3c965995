// The pure motion functions: what each motion does to a part, how layers mix, the recoil.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <vector>

#include "engine/visual/ProceduralRig.h"

using namespace engine;

namespace {

const RigTuning kTuning{};
const glm::vec3 kFallPivot{0.f, 0.f, -0.15f};

// The figure of tests/render/RigFigure.h, as joints and end points in the root's space.
constexpr glm::vec3 kLeftHip{-0.14f, 0.84f, 0.f}, kLeftFoot{-0.14f, 0.f, 0.f};
constexpr glm::vec3 kRightHip{0.14f, 0.84f, 0.f}, kRightFoot{0.14f, 0.f, 0.f};
constexpr glm::vec3 kLeftShoulder{-0.35f, 1.53f, 0.f}, kLeftHand{-0.35f, 0.87f, 0.f};
constexpr glm::vec3 kRightShoulder{0.35f, 1.53f, 0.f}, kRightHand{0.35f, 0.87f, 0.f};
constexpr glm::vec3 kHips{0.f, 0.8f, 0.f}, kCrown{0.f, 2.02f, 0.f};

glm::vec3 Moved(const RigPose& pose, RigRole role, const glm::vec3& pivot, const glm::vec3& p) {
    return glm::vec3(RigPartOffset(pose, role, pivot, kFallPivot) * glm::vec4(p, 1.f));
}
glm::vec3 LeftFoot(const RigPose& p) {
    return Moved(p, RigRole::LeftLeg, kLeftHip, kLeftFoot);
}
glm::vec3 RightFoot(const RigPose& p) {
    return Moved(p, RigRole::RightLeg, kRightHip, kRightFoot);
}
glm::vec3 LeftHand(const RigPose& p) {
    return Moved(p, RigRole::LeftArm, kLeftShoulder, kLeftHand);
}
glm::vec3 RightHand(const RigPose& p) {
    return Moved(p, RigRole::RightArm, kRightShoulder, kRightHand);
}

RigPose RunPose(float phase, float speed) {
    return RigMotionPose(RigMotion::Run, phase, phase, speed, kTuning);
}

bool IsIdentity(const glm::mat4& m, float eps = 1e-5f) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (std::abs(m[c][r] - (c == r ? 1.f : 0.f)) > eps) return false;
        }
    }
    return true;
}

// Angle between the body's up axis after the offset and world up, in degrees.
float TiltDegrees(const RigPose& pose) {
    const glm::mat4 m = RigPartOffset(pose, RigRole::Body, kHips, kFallPivot);
    const glm::vec3 up = glm::normalize(glm::vec3(m[1]));
    return glm::degrees(std::acos(std::clamp(up.y, -1.f, 1.f)));
}

}  // namespace

TEST(RigMotion, RunLegsSwingOppositeWithTheArmsAgainstTheLegOfTheirSide) {
    struct Row {
        float phase;
        float leftFootSign;  // +1 forward (+z), -1 back, 0 passing under the hip
    };
    const Row rows[] = {{0.f, 0.f},  {0.1f, 1.f},  {0.25f, 1.f},  {0.4f, 1.f},
                        {0.5f, 0.f}, {0.6f, -1.f}, {0.75f, -1.f}, {0.9f, -1.f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        const RigPose p = RunPose(row.phase, 1.f);
        const glm::vec3 l = LeftFoot(p), r = RightFoot(p);
        if (row.leftFootSign == 0.f) {
            EXPECT_NEAR(l.z, 0.f, 1e-4f);
            EXPECT_NEAR(r.z, 0.f, 1e-4f);
            continue;
        }
        EXPECT_GT(l.z * row.leftFootSign, 0.05f);
        EXPECT_NEAR(r.z, -l.z, 1e-5f) << "the legs swing by the same amount the other way";
        EXPECT_NEAR(l.y, r.y, 1e-5f);
        // Each hand goes the other way from the foot of its side.
        EXPECT_LT(LeftHand(p).z * l.z, 0.f);
        EXPECT_LT(RightHand(p).z * r.z, 0.f);
        // The hip stays where it is: the leg turns about it.
        const glm::vec3 hip = Moved(p, RigRole::LeftLeg, kLeftHip, kLeftHip);
        EXPECT_NEAR(glm::distance(hip, kLeftHip + p.lift), 0.f, 1e-5f);
    }
    // A quarter in, the left leg is at the front of its swing.
    EXPECT_NEAR(glm::degrees(RunPose(0.25f, 1.f).part(RigRole::LeftLeg).swing), kTuning.legSwing,
                1e-3f);
}

TEST(RigMotion, RunSwingGrowsWithRunSpeedAndIsNoneAtSpeedZero) {
    const float speeds[] = {0.f, 0.2f, 0.5f, 1.f, 1.4f};
    float previous = -1.f;
    for (float speed : speeds) {
        SCOPED_TRACE(speed);
        float reach = 0.f;  // how far forward the left foot gets over a stride
        for (int i = 0; i < 40; ++i) reach = std::max(reach, LeftFoot(RunPose(i / 40.f, speed)).z);
        if (speed == 0.f) {
            EXPECT_NEAR(reach, 0.f, 1e-6f);
            for (float phase : {0.f, 0.25f, 0.6f}) {
                const RigPose p = RunPose(phase, 0.f);
                for (std::size_t r = 0; r < kRigRoleCount; ++r) {
                    EXPECT_TRUE(
                        IsIdentity(RigPartOffset(p, static_cast<RigRole>(r), kLeftHip, kFallPivot)))
                        << RigRoleName(static_cast<RigRole>(r)) << " moves at speed 0";
                }
            }
        } else {
            EXPECT_GT(reach, previous + 0.01f);
        }
        previous = reach;
    }
    // Past the cap it stops growing instead of folding the legs over.
    EXPECT_FLOAT_EQ(RunPose(0.25f, 10.f).part(RigRole::LeftLeg).swing,
                    RunPose(0.25f, kTuning.maxSwingScale).part(RigRole::LeftLeg).swing);
    EXPECT_FLOAT_EQ(RunPose(0.25f, -3.f).part(RigRole::LeftLeg).swing, 0.f);
}

TEST(RigMotion, FallTipsBackwardsToFlatOverTheClipAndStaysDown) {
    const float times[] = {0.f, 0.2f, 0.4f, 0.6f, 0.8f, 1.f, 1.5f, 4.f};
    float previous = -1.f;
    for (float t : times) {
        SCOPED_TRACE(t);
        const RigPose p = RigMotionPose(RigMotion::Die, std::min(t, 1.f), t, 1.f, kTuning);
        const float tilt = TiltDegrees(p);
        if (t >= 1.f) {
            EXPECT_NEAR(tilt, 90.f, 0.5f);
        } else {
            EXPECT_GT(tilt, previous - 1e-4f);
            EXPECT_LT(tilt, 89.f);
        }
        if (t > 0.f) {
            // The crown of the head goes backwards (-z), and down once it is well on its way
            // (tipping over the back of the heels lifts it a little at first).
            const glm::vec3 crown = Moved(p, RigRole::Head, kCrown, kCrown);
            EXPECT_LT(crown.z, -0.01f);
            if (t >= 0.6f) {
                EXPECT_LT(crown.y, kCrown.y - 0.1f);
            }
        }
        previous = tilt;
    }
    // Lying flat, nothing of the figure is below the ground it fell on.
    const RigPose down = RigMotionPose(RigMotion::Die, 1.f, 2.f, 1.f, kTuning);
    EXPECT_GT(Moved(down, RigRole::Head, kCrown, kCrown).y, -0.2f);
    EXPECT_NEAR(Moved(down, RigRole::Head, kCrown, kCrown).z, -0.15f - kCrown.y, 0.05f);
}

TEST(RigMotion, CrossFadeWeightsBlendTwoMotions) {
    const float phase = 0.25f;
    const RigPose run = RunPose(phase, 1.f);
    const RigPose attack = RigMotionPose(RigMotion::Attack, phase, phase, 1.f, kTuning);
    for (float a : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
        SCOPED_TRACE(a);
        const RigLayer layers[] = {{RigMotion::Run, phase, phase, 1.f - a, false},
                                   {RigMotion::Attack, phase, phase, a, false}};
        const RigPose mix = BlendRigPose(layers, 1.f, kTuning);
        for (std::size_t r = 0; r < kRigRoleCount; ++r) {
            EXPECT_NEAR(mix.parts[r].swing,
                        (1.f - a) * run.parts[r].swing + a * attack.parts[r].swing, 1e-5f);
            EXPECT_NEAR(mix.parts[r].raise,
                        (1.f - a) * run.parts[r].raise + a * attack.parts[r].raise, 1e-5f);
        }
        EXPECT_NEAR(mix.lift.y, (1.f - a) * run.lift.y + a * attack.lift.y, 1e-6f);
    }
    // The two ends are the motions themselves.
    const RigLayer allRun[] = {{RigMotion::Run, phase, phase, 1.f, false},
                               {RigMotion::Attack, phase, phase, 0.f, false}};
    EXPECT_NEAR(LeftFoot(BlendRigPose(allRun, 1.f, kTuning)).z, LeftFoot(run).z, 1e-6f);
    // Weight missing from 1 stays at rest; nothing playing is the rest pose.
    const RigLayer half[] = {{RigMotion::Run, phase, phase, 0.5f, false}};
    EXPECT_NEAR(BlendRigPose(half, 1.f, kTuning).part(RigRole::LeftLeg).swing,
                0.5f * run.part(RigRole::LeftLeg).swing, 1e-6f);
    EXPECT_TRUE(IsIdentity(
        RigPartOffset(BlendRigPose({}, 1.f, kTuning), RigRole::LeftLeg, kLeftHip, kFallPivot)));
}

TEST(RigMotion, MirroredLayerSwapsLeftAndRight) {
    const RigLayer plain[] = {{RigMotion::Run, 0.25f, 0.25f, 1.f, false}};
    const RigLayer mirrored[] = {{RigMotion::Run, 0.25f, 0.25f, 1.f, true}};
    const RigPose a = BlendRigPose(plain, 1.f, kTuning), b = BlendRigPose(mirrored, 1.f, kTuning);
    EXPECT_FLOAT_EQ(b.part(RigRole::LeftLeg).swing, a.part(RigRole::RightLeg).swing);
    EXPECT_FLOAT_EQ(b.part(RigRole::RightArm).swing, a.part(RigRole::LeftArm).swing);
    EXPECT_FLOAT_EQ(b.part(RigRole::Weapon).swing, b.part(RigRole::RightArm).swing)
        << "the club stays in the right hand";
}

TEST(RigMotion, EachMotionMovesThePartsItShould) {
    // Attack: both hands out in front at shoulder height or above, chopping over the clip.
    for (float phase : {0.f, 0.25f, 0.75f}) {
        const RigPose p = RigMotionPose(RigMotion::Attack, phase, phase, 1.f, kTuning);
        EXPECT_GT(LeftHand(p).z, 0.4f) << phase;
        EXPECT_GT(RightHand(p).z, 0.4f) << phase;
        EXPECT_NEAR(LeftHand(p).y, RightHand(p).y, 1e-5f);
        EXPECT_FLOAT_EQ(p.part(RigRole::Weapon).swing, p.part(RigRole::RightArm).swing);
    }
    EXPECT_GT(RightHand(RigMotionPose(RigMotion::Attack, 0.25f, 0.25f, 1.f, kTuning)).y,
              RightHand(RigMotionPose(RigMotion::Attack, 0.75f, 0.75f, 1.f, kTuning)).y + 0.2f);

    // Dance: hops off the ground and back, hands above the head and out to their sides.
    float highest = 0.f;
    for (int i = 0; i < 20; ++i) {
        const RigPose p = RigMotionPose(RigMotion::Dance, i / 20.f, i / 20.f, 1.f, kTuning);
        highest = std::max(highest, p.lift.y);
        EXPECT_GE(p.lift.y, 0.f);
        EXPECT_GT(LeftHand(p).y, kLeftShoulder.y);
        EXPECT_LT(LeftHand(p).x, kLeftShoulder.x);
        EXPECT_GT(RightHand(p).x, kRightShoulder.x);
    }
    EXPECT_NEAR(highest, kTuning.danceHop, 0.01f);
    EXPECT_NEAR(RigMotionPose(RigMotion::Dance, 0.f, 0.f, 1.f, kTuning).lift.y, 0.f, 1e-6f);

    // Idle: the upper body rises and falls with the breath; the feet stay planted.
    const RigPose in = RigMotionPose(RigMotion::Idle, 0.5f, 0.5f, 1.f, kTuning);
    const RigPose out = RigMotionPose(RigMotion::Idle, 0.f, 0.f, 1.f, kTuning);
    EXPECT_NEAR(Moved(in, RigRole::Head, kCrown, kCrown).y - kCrown.y, kTuning.breathBob, 1e-5f);
    EXPECT_NEAR(Moved(out, RigRole::Head, kCrown, kCrown).y, kCrown.y, 1e-5f);
    EXPECT_NEAR(glm::distance(LeftFoot(in), kLeftFoot), 0.f, 1e-6f);
}

TEST(RigMotion, RecoilKicksBackAlongThePartsOwnMinusZAndReturnsToRest) {
    EXPECT_FLOAT_EQ(RigRecoilKick(0.f, kTuning), 0.f);
    EXPECT_FLOAT_EQ(RigRecoilKick(1.f, kTuning), kTuning.recoilDistance);
    EXPECT_FLOAT_EQ(RigRecoilKick(0.5f, kTuning), 0.5f * kTuning.recoilDistance);
    EXPECT_FLOAT_EQ(RigRecoilKick(3.f, kTuning), kTuning.recoilDistance);
    EXPECT_FLOAT_EQ(RigRecoilKick(std::numeric_limits<float>::quiet_NaN(), kTuning), 0.f);

    // A barrel turned to aim along world +x and stretched 2x along its own z.
    glm::mat4 barrel(0.f);
    barrel[0] = {0.f, 0.f, -1.f, 0.f};
    barrel[1] = {0.f, 1.f, 0.f, 0.f};
    barrel[2] = {2.f, 0.f, 0.f, 0.f};
    barrel[3] = {3.f, 1.5f, 4.f, 1.f};
    const glm::mat4 kicked = RigApplyKick(barrel, 0.25f);
    EXPECT_NEAR(kicked[3].x, 2.75f, 1e-6f) << "metres, whatever the part's scale";
    EXPECT_FLOAT_EQ(kicked[3].y, 1.5f);
    EXPECT_FLOAT_EQ(kicked[3].z, 4.f);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(kicked[c], barrel[c]) << "a kick does not turn the barrel";
    EXPECT_EQ(RigApplyKick(barrel, RigRecoilKick(0.f, kTuning)), barrel);
}

TEST(RigMotion, NonFiniteInputsGiveAFinitePose) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const RigLayer layers[] = {{RigMotion::Run, nan, inf, 0.5f, false},
                               {RigMotion::Die, 0.5f, nan, nan, false},
                               {RigMotion::Dance, inf, 0.f, 0.5f, false}};
    const RigPose p = BlendRigPose(layers, nan, kTuning);
    for (std::size_t r = 0; r < kRigRoleCount; ++r) {
        const glm::mat4 m = RigPartOffset(p, static_cast<RigRole>(r), kRightShoulder, kFallPivot);
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(std::isfinite(m[c][k])) << RigRoleName(static_cast<RigRole>(r));
        }
    }
}
