// The tutorial's first steps in the real first level, through the headless runner: a new
// player is told to fetch ammunition, then to go to the turret, then to start the battle and
// to aim, each step moving on when the player does the thing; the wave button follows.
#include <gtest/gtest.h>

#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "economy/PermaUpgradeManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"
#include "hud/UIEnemyWaveHandler.h"
#include "turrets/BaseTurret.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialUI.h"

namespace {

// Gives these tests a suite name of their own; everything else comes from the shared fixture.
struct TutorialE2E : e2e::Fixture {};

// What the tutorial shows at one moment.
struct TutorialSight {
    // The default equals the first state the test expects, so a sight that was never filled in
    // would look like a good one. That is why the test keeps a separate "saw" flag beside each
    // stored sight.
    TutorialStates state = TutorialStates::GatherAmmo;
    std::string text = "<none>";
    // Null both when the pointer has no target and when there is no pointer. Distances to it are
    // measured within the frame that read it; after the run it is only compared with null.
    engine::Transform* target = nullptr;
    bool tapHand = false, dragHand = false, swipeHand = false;
    bool waveButtonTappable = false;
};

// Copies the tutorial's state into plain values, so a sight from one frame can still be checked
// after the run. The UI, pointer and wave handler are each asked for only if an instance exists;
// otherwise their defaults stay.
TutorialSight LookAtTutorial() {
    TutorialSight s;
    s.state = TutorialManager::CurrentState();
    if (TutorialUI::HasInstance()) {
        TutorialUI* ui = TutorialUI::Instance();
        s.text = ui->isVisible ? ui->CurrentText() : "<hidden>";
        // A hand counts as shown only if it is both assigned and visible.
        s.tapHand = ui->clickTutorialHand && ui->clickTutorialHand->isVisible;
        s.dragHand = ui->dragTutorialHand && ui->dragTutorialHand->isVisible;
        s.swipeHand = ui->swipeDownTutorialHand && ui->swipeDownTutorialHand->isVisible;
    }
    if (TutorialPointer::HasInstance()) s.target = TutorialPointer::Instance()->targetPoint.get();
    if (UIEnemyWaveHandler::HasInstance()) {
        UIEnemyWaveHandler* wave = UIEnemyWaveHandler::Instance();
        s.waveButtonTappable = wave->startButton && wave->startButton->IsInteractable();
    }
    return s;
}

}  // namespace

// The script is a state machine driven once per frame by the afterFrame hook, moving on by at most
// one step per frame. It stores sights and flags while the game runs, and the expectations are
// checked after the run ends.
TEST_F(TutorialE2E, ANewPlayerIsLedFromTheFactoryToTheTurretIntoTheFirstBattle) {
    enum class Step {
        WaitForPlay,
        ToFactory,
        Filling,
        ToTurret,
        Handing,
        Battle,
        Aiming,
        Clearing,
        Done
    };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<BaseTurret> turret;
    glm::vec3 factoryStop{0.f};
    int capacity = 0;
    // Frame at which play was first seen; -1 means not yet. Real values start at 1, as the hook
    // counts before it looks.
    double playAt = -1;
    TutorialSight atGather, atTurret, atStart, atAim, atDismount;
    bool sawGather = false, sawTurret = false, sawStart = false, sawAim = false,
         sawDismount = false;
    bool tappedBeforeTurret = false, tapped = false;
    int frame = 0, settle = 0, aimCooldown = 0;
    // Starts at -1 so that a distance never measured fails the later check, which allows only 0.01
    // around zero.
    float gatherTargetOff = -1.f, turretTargetOff = -1.f;

    // Starts from the game's own hooks and sets only afterFrame, so the script runs on top of the
    // normal game setup.
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        ++frame;
        BaseController* b1 = e2e::Base1();
        CharacterHandler* player = CharacterHandler::Player();
        if (!b1 || !player || !GameManager::HasInstance()) return true;
        // Taken before the step acts, so a sight shows the frame as it was before this frame's tap
        // or swipe.
        const TutorialSight now = LookAtTutorial();
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                // Remembers the first frame of play only. If that is frame 40, the step waits
                // through frame 114 and acts at 115.
                if (playAt < 0) playAt = frame;
                // The first prompt comes a second into play.
                if (frame < playAt + 75) break;
                turret = e2e::ArrowTurretOf(*b1);
                if (AmmoFactory* f = e2e::FactoryOf(*b1, StackType::Arrow)) {
                    // If no arrow factory is found, factoryStop stays at the origin.
                    factoryStop = f->CarrierAIStopPoint->position();
                }
                capacity =
                    static_cast<int>(PermaUpgradeManager::GetPower(UpgradeType::PlayerCapacity));
                atGather = now;
                sawGather = true;
                if (now.target)
                    gatherTargetOff = glm::distance(now.target->position(), factoryStop);
                // A tap on the greyed wave button does nothing.
                tappedBeforeTurret = app::EngineScriptInput(world).tap("WaveButton");
                // The pilot exists from here on; all later steps rely on it, so none may be
                // entered before this one has finished.
                pilot = CharacterPilot::Attach(world, player);
                pilot->WalkTo(factoryStop);
                step = Step::ToFactory;
                break;
            case Step::ToFactory:
                if (pilot->HasArrived()) pilot->Stop();
                // The tutorial's own state ends this step, not the pilot's arrival.
                if (now.state == TutorialStates::GoToTurret) step = Step::Filling;
                break;
            case Step::Filling:
                // The sight is taken on the eleventh frame of this step. Once sawTurret is set,
                // the short circuit stops the count.
                if (!sawTurret && ++settle > 10) {
                    atTurret = now;
                    sawTurret = true;
                    if (now.target && turret) {
                        turretTargetOff =
                            glm::distance(now.target->position(), turret->transform()->position());
                    }
                }
                // Waits for a full pile, but only after the sight is stored, so the player cannot
                // set off before the turret prompt has been recorded.
                if (sawTurret && player->GetStackCount() >= capacity) {
                    pilot->WalkTo(turret->transform()->position());
                    step = Step::ToTurret;
                }
                break;
            case Step::ToTurret:
                // Manning the gun is what ends the walk. Arriving merely stops the pilot, and the
                // step goes on waiting for UseGun.
                if (player->CurrentState() == CharacterHandler::States::UseGun) {
                    pilot->Stop();
                    settle = 0;
                    step = Step::Handing;
                } else if (pilot->HasArrived()) {
                    pilot->Stop();
                }
                break;
            case Step::Handing:
                // Frames count only while the player's pile is empty and the turret holds
                // ammunition; the eleventh such frame goes on.
                if (player->GetStackCount() == 0 && turret->AmmoCount > 0 && ++settle > 10) {
                    atStart = now;
                    sawStart = true;
                    // The sight above was stored first, so it still shows the prompt and the
                    // button as they were before this tap.
                    tapped = app::EngineScriptInput(world).tap("WaveButton");
                    settle = 0;
                    step = Step::Battle;
                }
                break;
            case Step::Battle:
                // Looks 21 frames after the tap, and swipes only once the aiming prompt has been
                // stored.
                if (++settle > 20) {
                    atAim = now;
                    sawAim = true;
                    pilot->Swipe({1.5f, 0.f}, 6);
                    step = Step::Aiming;
                }
                break;
            case Step::Aiming:
                if (now.state == TutorialStates::FinishBattle) step = Step::Clearing;
                break;
            case Step::Clearing:
                // Aimed by short drags, the manned turret clears the wave; the script then asks
                // to leave the turret.
                e2e::DragTowardsNearestZombie(*pilot, *turret, aimCooldown);
                // Needs the hand as well as the state, so a frame in which the state has changed
                // but the hand is not yet visible is passed over.
                if (now.state == TutorialStates::Dismount && now.swipeHand) {
                    atDismount = now;
                    sawDismount = true;
                    step = Step::Done;
                }
                break;
            // Nothing more is recorded, though the hook still returns true.
            case Step::Done:
                break;
        }
        return true;
    };
    app::RunOptions o = Options(120.0, e2e::kTapStart);
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    // Must come before the checks on atGather: without it, an untouched sight would pass the state
    // check by its default.
    ASSERT_TRUE(sawGather) << "play never started";
    EXPECT_EQ(atGather.state, TutorialStates::GatherAmmo);
    // Compares with the text looked up by key, so a change of wording does not break the test.
    EXPECT_EQ(atGather.text, GameTexts::Get(TutorialManager::TextGatherAmmo));
    ASSERT_NE(atGather.target, nullptr);
    EXPECT_NEAR(gatherTargetOff, 0.f, 0.01f)
        << "the arrow leads onto the pick-up pad of the arrow turret's factory";
    EXPECT_FALSE(atGather.waveButtonTappable);
    EXPECT_FALSE(tappedBeforeTurret);

    ASSERT_TRUE(sawTurret) << "standing at the factory did not move the tutorial on";
    EXPECT_EQ(atTurret.state, TutorialStates::GoToTurret);
    EXPECT_EQ(atTurret.text, GameTexts::Get(TutorialManager::TextGoToTurret));
    EXPECT_NEAR(turretTargetOff, 0.f, 0.01f) << "the arrow leads to the arrow turret";
    EXPECT_FALSE(atTurret.waveButtonTappable);

    ASSERT_TRUE(sawStart) << "boarding the turret did not move the tutorial on; step "
                          << static_cast<int>(step);
    EXPECT_EQ(atStart.state, TutorialStates::StartBattle);
    EXPECT_EQ(atStart.text, GameTexts::Get(TutorialManager::TextStartBattle));
    EXPECT_TRUE(atStart.tapHand);
    // The pointer has let go of the turret: this prompt is about a button, marked by the tap hand
    // instead.
    EXPECT_EQ(atStart.target, nullptr);
    // The same button was refused at the first prompt and greyed at the second, so this shows that
    // it opens only at this step.
    EXPECT_TRUE(atStart.waveButtonTappable);
    EXPECT_TRUE(tapped);

    ASSERT_TRUE(sawAim);
    EXPECT_EQ(atAim.state, TutorialStates::Aim);
    EXPECT_EQ(atAim.text, GameTexts::Get(TutorialManager::TextAim));
    // The drag hand must have replaced the tap hand, not joined it.
    EXPECT_TRUE(atAim.dragHand);
    EXPECT_FALSE(atAim.tapHand);

    ASSERT_TRUE(sawDismount) << "the first wave was not cleared or the script stalled; step "
                             << static_cast<int>(step);
    EXPECT_EQ(atDismount.text, GameTexts::Get(TutorialManager::TextDismount));
    EXPECT_FALSE(atDismount.waveButtonTappable)
        << "greyed from aiming until the coin drone step ends";
}
