// The tutorial script: the order of its steps, their prompts and arrow targets, the wave
// button's greying, the saved progress, the repair prompt and the retrying buying steps.
#include <functional>

#include "bases/BaseLinks.h"
#include "characters/CharacterLinks.h"
#include "drones/CoinDroneLinks.h"
#include "economy/BaseUpgradePanel.h"
#include "economy/PlayerUpgradePanel.h"
#include "enemies/EnemyLinks.h"
#include "enemies/NukeLinks.h"
#include "turrets/TurretLinks.h"
#include "tutorial/TutorialFixture.h"

using S = TutorialStates;
using TM = TutorialManager;

namespace {

using PointGetter = engine::Transform* (BaseController::*)() const;

// One step of the script as the player meets it. The test applies before, checks the fields in
// between, then applies done to move on to the next row.
struct StepRow {
    S state;
    std::string_view text;  // "<hidden>" when the step shows none
    PointGetter point;      // where the arrow points (null: nowhere)
    int hand;               // 0 none, 1 tap, 2 drag, 3 swipe down
    // False means greyed, and not merely unavailable, since the test checks the two states
    // separately.
    bool buttonFree;
    // Null where the step shows its prompt without any further condition.
    std::function<void(ScriptedTutorial&, BaseController&)> before;  // what makes it show
    std::function<void(ScriptedTutorial&)> done;                     // what the player does
};

}  // namespace

// The rows share one script and one base, so what a row sets carries over to the later ones.
// Reordering rows or dropping an assignment changes what the following steps see.
TEST_F(TutorialTest, TheStepsRunInOrderWithTheirPromptsArrowsHandsAndWaveButton) {
    const std::vector<StepRow> rows = {
        {S::GatherAmmo, TM::TextGatherAmmo, &BaseController::TutorialPointAmmoFactory, 0, false,
         nullptr, [](ScriptedTutorial& t) { t.IsReachedAmmoFactory = true; }},
        {S::GoToTurret, TM::TextGoToTurret, &BaseController::TutorialPointMainTurret, 0, false,
         nullptr,
         [](ScriptedTutorial& t) {
             // Being mounted matters later: the dismount step passes at once for a player on foot,
             // and its prompt would then not appear in its own row.
             t.IsReachedMainTurret = true;
             t.mounted = true;
         }},
        {S::StartBattle, TM::TextStartBattle, nullptr, 1, true, nullptr,
         [](ScriptedTutorial& t) {
             // The battle stays on through the aiming row and is ended by the row after it, which
             // waits for exactly that.
             t.IsBattleStarted = true;
             t.battle = true;
         }},
        {S::Aim, TM::TextAim, nullptr, 2, false, nullptr,
         [](ScriptedTutorial& t) { t.dragCmSquared = 1.f; }},
        {S::FinishBattle, "<hidden>", nullptr, 0, false, nullptr,
         [](ScriptedTutorial& t) { t.battle = false; }},
        {S::Dismount, TM::TextDismount, nullptr, 3, false, nullptr,
         [](ScriptedTutorial& t) { t.mounted = false; }},
        {S::CoinDroneActivate, TM::TextCoinDrone, &BaseController::TutorialPointCoinDrone, 0, false,
         nullptr, [](ScriptedTutorial& t) { t.IsCoinDroneActivated = true; }},
        {S::HelperAmmo, TM::TextHelperAmmo, &BaseController::TutorialPointAmmoWorker, 0, true,
         [](ScriptedTutorial& t, BaseController&) { t.carrierAffordable = true; },
         [](ScriptedTutorial& t) { t.IsAmmoHelperActivated = true; }},
        {S::BaseUpgrade, TM::TextBaseUpgrade, &BaseController::TutorialPointBaseUpgrade, 0, true,
         [](ScriptedTutorial& t, BaseController&) { t.baseUpgradeAffordable = true; },
         [](ScriptedTutorial& t) {
             // Opened and closed are set together, between two frames, so the step must also cope
             // with both flags arriving at once.
             t.IsBaseUpgradeReached = true;
             t.IsBaseUpgradeClosed = true;
         }},
        {S::PlayerUpgrade, TM::TextPlayerUpgrade, &BaseController::TutorialPointPlayerUpgrade, 0,
         true, [](ScriptedTutorial& t, BaseController&) { t.playerUpgradeAffordable = true; },
         [](ScriptedTutorial& t) {
             t.IsPlayerUpgradeReached = true;
             t.IsPlayerUpgradeClosed = true;
         }},
        {S::HelperTurret, TM::TextHelperTurret, &BaseController::TutorialPointHelperTurret, 0, true,
         [](ScriptedTutorial& t, BaseController& b) {
             // Left set on purpose: the nuke step waits for the last base as well, which is why
             // its row needs no condition of its own.
             b.isLastBase = true;
             t.turretHelperAffordable = true;
         },
         [](ScriptedTutorial& t) { t.IsTurretHelperActivated = true; }},
        {S::Nuke, TM::TextNuke, &BaseController::TutorialPointNuke, 0, true, nullptr,
         [](ScriptedTutorial& t) { t.IsNukeReached = true; }},
    };

    AddScript();
    Frames(5);
    EXPECT_EQ(ShownText(), "<hidden>") << "nothing shows before play";
    Play();
    // Two frames are far less than the script's one-second wait, so the greying cannot depend on
    // the first step having begun.
    Frames(2);
    EXPECT_TRUE(WaveButtonGreyed()) << "greyed from the start of play";
    Seconds(1.f);

    // Indexed by the hand number in the rows. Slot 0 means no hand, so the loop below starts at 1.
    TutorialHand* hands[] = {nullptr, guides.clickHand, guides.dragHand, guides.swipeDownHand};
    for (const StepRow& row : rows) {
        SCOPED_TRACE(ToString(row.state));
        if (row.before) row.before(*script, *base);
        // A new prompt replaces the old text only after that has shrunk away, which takes about 20
        // frames. With the 3 frames after the previous row's action there are 23, enough for the
        // label to change.
        Frames(20);
        EXPECT_EQ(Saved(), row.state);
        EXPECT_EQ(ShownText(), Prompt(row.text));
        // Calls the row's getter on the base, or expects no target at all where the row has none.
        EXPECT_EQ(PointerTarget(), row.point ? (base->*row.point)() : nullptr);
        for (int h = 1; h <= 3; ++h) {
            EXPECT_EQ(hands[h]->isVisible, h == row.hand) << "hand " << h;
        }
        // Free and greyed are not opposites, so both are checked; a button stuck half faded would
        // fail one of them.
        EXPECT_EQ(WaveButtonFree(), row.buttonFree);
        EXPECT_EQ(WaveButtonGreyed(), !row.buttonFree);
        // Checked in every row, so storing the end of the tutorial too early is caught at the step
        // where it happens.
        EXPECT_FALSE(KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished));
        row.done(*script);
        Frames(3);
    }
    Frames(20);
    EXPECT_TRUE(KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished))
        << "stored when the script ends";
    EXPECT_TRUE(TutorialManager::IsTutorialFinished());
    EXPECT_EQ(Saved(), S::Nuke) << "the last step does not move the state on";
    EXPECT_EQ(ShownText(), "<hidden>");
    EXPECT_EQ(PointerTarget(), nullptr);
    EXPECT_TRUE(WaveButtonFree());
}

// The click hand sits on the wave button and lets its taps through.
TEST_F(TutorialTest, TheTapHandSitsOnTheWaveButtonWithoutTakingItsTaps) {
    script = AddScript();
    // With both flags set before play, the first two steps pass without any movement and the
    // script stops at the battle step.
    script->IsReachedAmmoFactory = true;
    script->IsReachedMainTurret = true;
    Play();
    // One second for the script's own wait, and half a second for the two passed steps and the
    // hand to appear.
    Seconds(1.5f);
    ASSERT_EQ(Saved(), S::StartBattle);
    ASSERT_TRUE(guides.clickHand->isVisible);
    auto* handRt = guides.clickHand->gameObject()->GetComponent<engine::RectTransform>();
    // Canvas coordinates serve to compare the hand with the button, while the ray cast below needs
    // the centre in screen coordinates.
    const glm::vec2 buttonCentre = wave->buttonVisual->CanvasRect().center();
    EXPECT_NEAR(glm::distance(handRt->CanvasRect().center(), buttonCentre), 0.f, 0.5f);
    engine::UiEventSystem* events = engine::UiEventSystem::Instance();
    ASSERT_NE(events, nullptr);
    const glm::vec2 onScreen = wave->buttonVisual->ScreenRect().center();
    // The hand lies on the same spot, so a hand that accepted hits would be returned here instead
    // of the button.
    engine::Graphic* hit = events->Raycast(onScreen);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), wave->startButton->gameObject());
    EXPECT_TRUE(events->ClickButtonByName(UIEnemyWaveHandler::WaveButtonName));
}

namespace {

// What was stored, the step the script should go on with, and what the player sees there.
struct ResumeRow {
    S stored;
    S resumed;
    std::string_view text;
    bool buttonFree;
};

}  // namespace

// A tutorial left during its first seven steps starts over; from HelperAmmo on it resumes.
TEST_F(TutorialTest, SavedProgressResumesFromHelperAmmoOnAndStartsOverBefore) {
    // The rows cover both sides of the limit: CoinDroneActivate is the last step that starts over,
    // HelperAmmo the first that resumes.
    const ResumeRow rows[] = {
        {S::GoToTurret, S::GatherAmmo, TM::TextGatherAmmo, false},
        {S::Aim, S::GatherAmmo, TM::TextGatherAmmo, false},
        {S::CoinDroneActivate, S::GatherAmmo, TM::TextGatherAmmo, false},
        {S::HelperAmmo, S::HelperAmmo, TM::TextHelperAmmo, true},
        {S::BaseUpgrade, S::BaseUpgrade, TM::TextBaseUpgrade, true},
        {S::Nuke, S::Nuke, TM::TextNuke, true},
    };
    for (const ResumeRow& row : rows) {
        SCOPED_TRACE(ToString(row.stored));
        TearDown();
        SetUp();
        // Written after SetUp, which selects the memory backend, and before the script exists, so
        // the script meets it as progress from an earlier run.
        Save(row.stored);
        AddScript();
        // Meets the conditions of the resumed steps in the table, so their prompts come up without
        // a further action. A row for another step would need its own condition here.
        script->carrierAffordable = true;
        script->baseUpgradeAffordable = true;
        base->isLastBase = true;
        Play();
        // Gives 54 frames, just short of the second the script waits. The 18 that follow bring it
        // to 72, past the wait and into the step.
        Seconds(0.9f);
        EXPECT_EQ(Saved(), row.stored) << "nothing changes during the first second of play";
        EXPECT_EQ(ShownText(), "<hidden>");
        Seconds(0.3f);
        // Starting over also rewrites the stored step: GoToTurret, for example, reads GatherAmmo
        // from here on.
        EXPECT_EQ(Saved(), row.resumed);
        EXPECT_EQ(ShownText(), Prompt(row.text));
        EXPECT_EQ(WaveButtonFree(), row.buttonFree);
    }
}

namespace {

// Each row meets just one of the two conditions for a finished tutorial, so both are proved
// separately. Levels count from 0, so 1 is the second.
struct FinishedRow {
    const char* name;
    int level;
    bool storedFlag;
};

}  // namespace

// On any level after the first, or once stored so, nothing of the tutorial runs and the wave
// button is released once when play starts.
TEST_F(TutorialTest, AFinishedTutorialRunsNothingAndReleasesTheWaveButtonOnce) {
    const FinishedRow rows[] = {{"second level", 1, false}, {"stored flag", 0, true}};
    for (const FinishedRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        SaveData::SetCurrentLevel(row.level);
        KorvelPrefs::SetBool(SaveKeys::IsTutorialFinished, row.storedFlag);
        // A step from the middle, so that any start, reset or advance of the script would change
        // it and be seen at the end.
        Save(S::Aim);
        AddScript();
        script->wallDamaged = true;  // no repair prompt either
        // Greyed beforehand, since a button that was free already could not show the release.
        wave->SetButtonStatus(false);
        Frames(5);
        EXPECT_TRUE(WaveButtonGreyed()) << "not before play";
        Play();
        Frames(2);
        EXPECT_TRUE(WaveButtonFree());
        EXPECT_TRUE(TutorialManager::IsTutorialFinished());
        // Released once, not held open: the game may grey it again.
        wave->SetButtonStatus(false);
        // Twice the script's starting wait, so a late step or a second release would have happened
        // by now.
        Seconds(2.f);
        EXPECT_TRUE(WaveButtonGreyed());
        EXPECT_EQ(ShownText(), "<hidden>");
        EXPECT_EQ(PointerTarget(), nullptr);
        EXPECT_EQ(Saved(), S::Aim) << "the stored step is left alone";
    }
}

// The repair prompt comes up once per run, between battles, holds back the steps that wait for
// a calm moment, greys the wave button, and frees it when the wall is whole again.
TEST_F(TutorialTest, TheRepairPromptComesUpOnceBetweenBattlesAndHoldsTheStepsBack) {
    // This step waits for a price that is not met yet, which leaves the screen empty and the wave
    // button free for the repair prompt.
    Save(S::HelperAmmo);
    AddScript();
    Play();
    Seconds(1.2f);
    ASSERT_EQ(Saved(), S::HelperAmmo);
    EXPECT_TRUE(WaveButtonFree());

    script->battle = true;
    script->wallDamaged = true;
    Seconds(0.5f);
    EXPECT_EQ(ShownText(), "<hidden>") << "not during a battle";
    // Set before the battle ends, so there is no frame with a damaged wall, no battle and a
    // standing base. Swapping the two lines would let the prompt up too early.
    base->SetIsDestroyed(true);
    script->battle = false;
    Seconds(0.5f);
    EXPECT_EQ(ShownText(), "<hidden>") << "not on a lost base";
    base->SetIsDestroyed(false);
    Frames(3);
    EXPECT_EQ(ShownText(), Prompt(TM::TextRepairWall));
    EXPECT_EQ(PointerTarget(), base->TutorialPointRepairWall());
    EXPECT_TRUE(WaveButtonGreyed());
    EXPECT_TRUE(script->isWallRepairInProgress);

    // The carrier becomes affordable: its step waits for the repair.
    script->carrierAffordable = true;
    // Long enough for the carrier prompt to have appeared if the repair did not hold it back.
    Seconds(1.f);
    EXPECT_EQ(ShownText(), Prompt(TM::TextRepairWall));

    script->wallDamaged = false;
    // The button is freed and the repair stored within two frames, while the carrier prompt gets
    // half a second below because the old text has to shrink first.
    Frames(2);
    EXPECT_FALSE(script->isWallRepairInProgress);
    EXPECT_TRUE(KorvelPrefs::GetBool(SaveKeys::IsWallRepaired));
    EXPECT_TRUE(WaveButtonFree());
    Seconds(0.5f);
    EXPECT_EQ(ShownText(), Prompt(TM::TextHelperAmmo))
        << "the held-back step shows once the wall is whole";
    EXPECT_EQ(PointerTarget(), base->TutorialPointAmmoWorker());

    // Once per run of the script.
    script->wallDamaged = true;
    // The wall is damaged, the base stands and there is no battle, which are the conditions that
    // brought the prompt up before. Only the earlier repair keeps it away now.
    Seconds(1.f);
    EXPECT_EQ(ShownText(), Prompt(TM::TextHelperAmmo));
    EXPECT_TRUE(WaveButtonFree());
}

// Leaving the turret before the prompt and a drone already awake both pass without a prompt.
TEST_F(TutorialTest, DismountAndCoinDroneStepsPassAtOnceWhenAlreadyDone) {
    AddScript();
    // Every step up to the coin drone is already satisfied. The battle flag is left at false, so
    // the step that waits for the battle to end passes too.
    script->IsReachedAmmoFactory = true;
    script->IsReachedMainTurret = true;
    script->IsBattleStarted = true;
    script->dragCmSquared = 4.f;
    script->mounted = false;
    script->droneAwake = true;
    Play();
    bool sawDismountPrompt = false, sawDronePrompt = false, sawSwipeHand = false;
    // Covers 2.5 s, of which the first is the script's wait. Looking at every frame matters,
    // because a prompt shown and withdrawn between two samples would go unnoticed.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const std::string shown = ShownText();
        sawDismountPrompt |= shown == Prompt(TM::TextDismount);
        sawDronePrompt |= shown == Prompt(TM::TextCoinDrone);
        sawSwipeHand |= guides.swipeDownHand->isVisible;
    }
    // Shows that the steps were really passed; without this the three checks below would also hold
    // for a script that had not moved.
    EXPECT_EQ(Saved(), S::HelperAmmo);
    EXPECT_FALSE(sawDismountPrompt);
    EXPECT_FALSE(sawSwipeHand);
    EXPECT_FALSE(sawDronePrompt);
}

// The carrier step hides its prompt when the carrier is no longer affordable or a battle
// starts, and shows it again once it is affordable and calm again.
TEST_F(TutorialTest, TheCarrierStepRetriesWhenThePriceOrABattleGetsInTheWay) {
    // Starts directly at the carrier step, with the price unmet.
    Save(S::HelperAmmo);
    AddScript();
    Play();
    Seconds(1.5f);
    EXPECT_EQ(ShownText(), "<hidden>") << "waits for the price";

    script->carrierAffordable = true;
    Frames(5);
    EXPECT_EQ(ShownText(), Prompt(TM::TextHelperAmmo));

    script->carrierAffordable = false;  // coins spent elsewhere
    Frames(2);
    EXPECT_EQ(ShownText(), "<hidden>");
    EXPECT_EQ(PointerTarget(), nullptr);
    Seconds(1.f);
    EXPECT_EQ(ShownText(), "<hidden>");

    script->carrierAffordable = true;
    // The price is met again but a battle is on, so each of the two conditions is shown to block
    // the prompt by itself.
    script->battle = true;
    Seconds(1.f);
    EXPECT_EQ(ShownText(), "<hidden>") << "not during a battle";
    script->battle = false;
    Frames(5);
    EXPECT_EQ(ShownText(), Prompt(TM::TextHelperAmmo));
    // Here the battle starts while the prompt is up, which is the other order from the case above.
    script->battle = true;
    Frames(2);
    EXPECT_EQ(ShownText(), "<hidden>");
    script->battle = false;
    Frames(5);
    EXPECT_EQ(ShownText(), Prompt(TM::TextHelperAmmo));

    script->IsAmmoHelperActivated = true;
    Frames(2);
    // The state moves on as soon as the next step begins, although its own price is not met yet.
    EXPECT_EQ(Saved(), S::BaseUpgrade);
}

// Opening the base desk and leaving it without buying completes the step; an opening from
// before the prompt does not count.
TEST_F(TutorialTest, TheUpgradeStepCountsOnlyAnOpeningAndClosingAfterItsPrompt) {
    Save(S::BaseUpgrade);
    AddScript();
    // Set before play, so the step has to clear both flags when its prompt appears. Otherwise it
    // would complete at once.
    script->IsBaseUpgradeReached = true;  // an earlier visit
    script->IsBaseUpgradeClosed = true;
    script->baseUpgradeAffordable = true;
    Play();
    Seconds(1.3f);
    EXPECT_EQ(Saved(), S::BaseUpgrade);
    EXPECT_EQ(ShownText(), Prompt(TM::TextBaseUpgrade));
    EXPECT_FALSE(script->IsBaseUpgradeReached);

    script->IsBaseUpgradeReached = true;  // the panel opens
    Frames(2);
    EXPECT_EQ(ShownText(), "<hidden>");
    EXPECT_EQ(PointerTarget(), nullptr);
    // Once the panel has been opened, losing the price must not send the step back to its prompt,
    // as it does for the carrier.
    script->baseUpgradeAffordable = false;  // whatever the coins do now
    Seconds(1.f);
    // Also proves that the earlier closed flag was cleared: had it survived, the step would have
    // ended when the panel opened.
    EXPECT_EQ(Saved(), S::BaseUpgrade) << "waits for the panel to close";
    script->IsBaseUpgradeClosed = true;
    Frames(2);
    EXPECT_EQ(Saved(), S::PlayerUpgrade);
}

// A battle during the nuke step keeps its prompt up without restarting it frame after frame;
// reaching the pad ends the tutorial.
TEST_F(TutorialTest, TheNukePromptStaysUpThroughABattleAndThePadEndsTheTutorial) {
    // The price flags stay at their defaults, as the only thing this step waits for here is the
    // last base.
    Save(S::Nuke);
    AddScript();
    Play();
    Seconds(2.f);
    EXPECT_EQ(ShownText(), "<hidden>") << "waits for the last base";
    base->isLastBase = true;
    // The pop-in is over within 21 frames and this gives 30, so the scale is at 1 before the
    // flicker check begins.
    Seconds(0.5f);
    ASSERT_EQ(ShownText(), Prompt(TM::TextNuke));

    engine::Transform* visual = guides.ui->textVisual.get();
    script->battle = true;
    float smallest = 1.f;
    // Five seconds, measured at every frame. A prompt that was shown again would start from a
    // smaller scale, and the smallest value keeps even a single such frame.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        smallest = std::min(smallest, visual->localScale().x);
    }
    EXPECT_GT(smallest, 0.99f) << "the prompt flickered during the battle";
    EXPECT_EQ(ShownText(), Prompt(TM::TextNuke));
    EXPECT_EQ(PointerTarget(), base->TutorialPointNuke());

    script->battle = false;
    // The end of the battle is a second moment at which the step might restart its prompt, so text
    // and scale are checked again.
    Seconds(1.f);
    EXPECT_EQ(ShownText(), Prompt(TM::TextNuke));
    EXPECT_NEAR(visual->localScale().x, 1.f, 1e-3f);
    script->IsNukeReached = true;
    Frames(2);
    EXPECT_TRUE(KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished));
    EXPECT_EQ(ShownText(), "<hidden>");
    EXPECT_EQ(PointerTarget(), nullptr);
}

namespace {

// A call made by another part of the game, the step it belongs to, and the script flag it should
// set.
struct ReportRow {
    const char* reporter;
    S step;
    std::function<void()> report;
    bool ScriptedTutorial::*flag;
};

}  // namespace

// Each reporter sets its flag only while the tutorial is unfinished and at its step.
TEST_F(TutorialTest, ReportersSetTheirFlagOnlyAtTheirStepOfAnUnfinishedTutorial) {
    // No two rows share a flag. Flags stay set after their row, so a second row using the same one
    // would fail its first check.
    const ReportRow rows[] = {
        {"character at the factory", S::GatherAmmo, [] { links::MarkReachedAmmoFactory(); },
         &TutorialManager::IsReachedAmmoFactory},
        {"arrow turret boarded", S::GoToTurret, [] { TurretLinks::ReportMainTurretReached(); },
         &TutorialManager::IsReachedMainTurret},
        {"nest spawning", S::StartBattle, [] { EnemyLinks::NotifyBattleStarted(); },
         &TutorialManager::IsBattleStarted},
        {"coin drone", S::CoinDroneActivate, [] { CoinDroneLinks::ReportTutorialActivation(); },
         &TutorialManager::IsCoinDroneActivated},
        {"carrier bought", S::HelperAmmo, [] { BaseLinks::ReportAmmoHelperActivated(); },
         &TutorialManager::IsAmmoHelperActivated},
        {"helper turret bought", S::HelperTurret, [] { BaseLinks::ReportTurretHelperActivated(); },
         &TutorialManager::IsTurretHelperActivated},
        {"standing on the nuke pad", S::Nuke, [] { NukeLinks::ReportNukeReached(); },
         &TutorialManager::IsNukeReached},
        {"base upgrades opened", S::BaseUpgrade, [] { BaseUpgradePanel::OnPanelOpened.Invoke(); },
         &TutorialManager::IsBaseUpgradeReached},
        {"base upgrades closed", S::BaseUpgrade, [] { BaseUpgradePanel::OnPanelClosed.Invoke(); },
         &TutorialManager::IsBaseUpgradeClosed},
        {"player upgrades opened", S::PlayerUpgrade,
         [] { PlayerUpgradePanel::OnPanelOpened.Invoke(); },
         &TutorialManager::IsPlayerUpgradeReached},
        {"player upgrades closed", S::PlayerUpgrade,
         [] { PlayerUpgradePanel::OnPanelClosed.Invoke(); },
         &TutorialManager::IsPlayerUpgradeClosed},
    };
    // Play is not started here, so the script does not run its steps and cannot clear a flag or
    // move the stored state between the checks.
    AddScript();
    Frames(1);
    for (const ReportRow& row : rows) {
        SCOPED_TRACE(row.reporter);
        // Has to differ from the row's own step, so the rows that belong to GatherAmmo use the
        // next one instead.
        const S other = row.step == S::GatherAmmo ? S::GoToTurret : S::GatherAmmo;
        Save(other);
        row.report();
        EXPECT_FALSE(script->*row.flag) << "at another step";

        // From here the step is right, and each block spoils one other condition: first the stored
        // flag, then the level. The flag is reset before the level changes, so each refusal has a
        // single cause.
        Save(row.step);
        KorvelPrefs::SetBool(SaveKeys::IsTutorialFinished, true);
        row.report();
        EXPECT_FALSE(script->*row.flag) << "finished";

        KorvelPrefs::SetBool(SaveKeys::IsTutorialFinished, false);
        SaveData::SetCurrentLevel(1);
        row.report();
        EXPECT_FALSE(script->*row.flag) << "a later level";

        // The same report now succeeds with nothing else changed, which shows that the refusals
        // above came from the conditions. It also leaves level 0 for the next row.
        SaveData::SetCurrentLevel(0);
        row.report();
        EXPECT_TRUE(script->*row.flag);
    }
}

// AddScript is not called, so there is no script to receive the report. The direct call must
// return false, and the game's own reporter must pass without an error in the log.
TEST_F(TutorialTest, ReportsWithoutATutorialInTheSceneAreQuiet) {
    engine::LogCapture logs;
    EXPECT_FALSE(
        TutorialManager::ReportIfAt(S::GatherAmmo, &TutorialManager::IsReachedAmmoFactory));
    links::MarkReachedAmmoFactory();
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

// A damaged save gives a step the script knows: it starts over, with one warning per value.
TEST_F(TutorialTest, AStoredStateOutsideTheStepsReadsAsGatherAmmo) {
    engine::LogCapture logs;
    // Covers values on both sides of the valid range. Each is read twice, yet three warnings are
    // expected for six reads, so repeats of the same value must stay silent.
    for (int bad : {12, -1, 4000}) {
        // Written as a plain number, since Save accepts only a TutorialStates value.
        engine::Prefs::SetInt(SaveKeys::CurrentTutorialState, bad);
        EXPECT_EQ(Saved(), S::GatherAmmo) << bad;
        EXPECT_EQ(Saved(), S::GatherAmmo) << bad;
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "CurrentTutorialState"), 3);

    // A value the loop has not used, now read by a running script and not just by the getter.
    engine::Prefs::SetInt(SaveKeys::CurrentTutorialState, 57);
    AddScript();
    Play();
    Seconds(1.3f);
    // One second of waiting and 18 frames more: the step has begun and shows its prompt, so the
    // bad value led to a normal start.
    EXPECT_EQ(Saved(), S::GatherAmmo);
    EXPECT_EQ(ShownText(), Prompt(TM::TextGatherAmmo))
        << "the tutorial starts over instead of skipping";
    EXPECT_FALSE(KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished));
}
