// How the player's figure moves in play, end to end through the headless runner: the hands
// on the turret's handles while mounted, and dust at the feet on the run.
#include <gtest/gtest.h>

#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "characters/CharacterAnimationController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "engine/scene/World.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/ProceduralRig.h"
#include "game/session/GameManager.h"
#include "turrets/BaseTurret.h"

namespace {

struct CharacterLooksE2E : e2e::Fixture {};

// Searches depth first, testing a transform before its children, so with duplicate names the first
// in child order wins. A null start or no match gives null, which the callers have to check.
engine::Transform* Named(engine::Transform* t, const std::string& name) {
    if (!t) return nullptr;
    if (t->gameObject()->name() == name) return t;
    for (int i = 0; i < t->childCount(); ++i) {
        if (engine::Transform* f = Named(t->GetChild(i), name)) return f;
    }
    return nullptr;
}

}  // namespace

// The player walks to the arrow turret and mounts it: while seated, each drawn hand (the
// free end of its arm) is on the turret's handle of its side, and stays there as the turret
// turns; on the walk there, the hands swing free, far from any handle, and each foot raises
// dust as it lands; standing still raises none.
TEST_F(CharacterLooksE2E, HandsHoldTheHandlesWhileMountedAndFeetRaiseDustOnTheRun) {
    // The hook runs one case per frame, so a step entered in this frame does its first work in the
    // next. Returning true keeps the run going and returning false ends it, which leaves the step
    // reached for the checks after the run.
    enum class Step { WaitForPlay, ToTurret, Seated, Turning, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<BaseTurret> turret;
    int seatedFrames = 0, turningFrames = 0;
    // The worst distances start at 0 and only grow, and the closest starts at 1e9 and only
    // shrinks, so a single bad frame is enough to fail the checks at the end.
    float worstLeft = 0.f, worstRight = 0.f, closestWhileWalking = 1e9f;
    int leftDustFrames = 0, rightDustFrames = 0, idleDustFrames = 0, idleFrames = 0;
    float turnedDegrees = 0.f;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        BaseController* b1 = e2e::Base1();
        CharacterHandler* player = e2e::Player();
        if (!b1 || !player) return true;
        auto* anim = player->animationController.get();
        auto* rig = player->gameObject()->GetComponentInChildren<engine::ProceduralRig>();
        if (!anim || !rig) return true;
        // A foot without a particle system counts as having no dust, so it fails the later dust
        // checks instead of crashing here.
        const int leftDust = anim->leftFootParticle ? anim->leftFootParticle->particleCount() : 0;
        const int rightDust =
            anim->rightFootParticle ? anim->rightFootParticle->particleCount() : 0;
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                // Standing at the start, before the first step.
                ++idleFrames;
                idleDustFrames += (leftDust + rightDust) > 0 ? 1 : 0;
                // The first 59 frames of play only sample the idle figure. The 60th goes on to
                // attach the pilot, so none of the idle samples can include dust from the walk.
                if (idleFrames < 60) break;
                turret = e2e::ArrowTurretOf(*b1);
                // Ending the run here leaves the step at WaitForPlay, which the check after the
                // run reports as 0.
                if (!turret) return false;
                pilot = CharacterPilot::Attach(world, player);
                pilot->WalkTo(turret->transform()->position());
                step = Step::ToTurret;
                break;
            case Step::ToTurret: {
                leftDustFrames += leftDust > 0 ? 1 : 0;
                rightDustFrames += rightDust > 0 ? 1 : 0;
                engine::Transform* handle = Named(turret->transform(), "HandleLeft");
                // Sampled only in the Run state, because the hands are meant to close in on the
                // handles once mounting begins.
                if (handle && player->CurrentState() == CharacterHandler::States::Run) {
                    closestWhileWalking = std::min(
                        closestWhileWalking,
                        glm::distance(rig->DrawnTip(engine::RigRole::LeftArm), handle->position()));
                }
                // UseGun alone is not enough: while the character is still mounting, the hands may
                // be on their way, and those frames would spoil the worst distances.
                if (player->CurrentState() == CharacterHandler::States::UseGun &&
                    !player->IsCharacterMounting()) {
                    pilot->Stop();
                    step = Step::Seated;
                }
                break;
            }
            case Step::Seated:
            // Both steps take the same hand measurements, so the limits cover the turret at rest
            // and in motion: 31 seated frames, then 61 turning ones.
            case Step::Turning: {
                engine::Transform* left = Named(turret->transform(), "HandleLeft");
                engine::Transform* right = Named(turret->transform(), "HandleRight");
                if (!left || !right) return false;
                worstLeft = std::max(
                    worstLeft,
                    glm::distance(rig->DrawnTip(engine::RigRole::LeftArm), left->position()));
                worstRight = std::max(
                    worstRight,
                    glm::distance(rig->DrawnTip(engine::RigRole::RightArm), right->position()));
                if (step == Step::Seated && ++seatedFrames > 30) {
                    pilot->Swipe({2.f, 0.f}, 20);  // aim to the right
                    step = Step::Turning;
                } else if (step == Step::Turning && ++turningFrames > 60) {
                    float yaw = turret->Shaft ? turret->Shaft->eulerAngles().y : 0.f;
                    // Brings the yaw to a signed angle, so 350 becomes -10. Without this, a turn
                    // of one degree to the negative side would read as 359 and pass the check for
                    // more than 5 degrees.
                    if (yaw > 180.f) yaw -= 360.f;
                    turnedDegrees = yaw;
                    step = Step::Done;
                }
                break;
            }
            case Step::Done:
                return false;
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(20.0, e2e::kTapStart), hooks, out, err), 0)
        << err.str();
    // Must come before the distance checks: the worst distances start at 0 and would pass
    // untouched if the player had never been seated.
    ASSERT_EQ(step, Step::Done) << "the player never sat on the turret; step "
                                << static_cast<int>(step);
    EXPECT_GT(std::abs(turnedDegrees), 5.f) << "the turret did not turn";
    EXPECT_LT(worstLeft, 0.08f) << "the left hand left its handle";
    EXPECT_LT(worstRight, 0.08f) << "the right hand left its handle";
    EXPECT_GT(closestWhileWalking, 0.3f) << "the hands were at the handles before mounting";
    // Counts frames in which the foot had live particles, not the particles themselves.
    EXPECT_GT(leftDustFrames, 10) << "no dust at the left foot on the run";
    EXPECT_GT(rightDustFrames, 10) << "no dust at the right foot on the run";
    EXPECT_EQ(idleDustFrames, 0) << "dust while standing still";
}
