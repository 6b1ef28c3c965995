/*
 * Checks how a score read-out turns score changes into label text, either at once or as a timed
 * count-up. The fixture builds a manager and a read-out in one world; a test sets a score on the
 * manager, steps frames and compares the texts shown. The read-out takes its first value when it
 * is activated, so its options and any stored best score must be in place before then.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/score/ScoreManager.h"
#include "game/score/ScoreUpdater.h"
#include "game/settings/UiOptions.h"
#include "support/ServicesFixture.h"

using namespace engine;

namespace {

struct ScoreFixture : ServicesTest {
    ScoreManager* manager = nullptr;
    ScoreUpdater* readout = nullptr;
    Label* label = nullptr;

    void Make(bool animate, bool isCurrent = true) {
        // The batch holds activation back until animate and isCurrentScore are set, so the
        // read-out starts with the right mode.
        world.BeginActivationBatch();
        manager = world.CreateGameObject("ScoreManager")->AddComponent<ScoreManager>();
        GameObject* go = world.CreateGameObject("ScoreText");
        label = go->AddComponent<Label>();
        readout = go->AddComponent<ScoreUpdater>();
        readout->animate = animate;
        readout->isCurrentScore = isCurrent;
        world.EndActivationBatch();
    }

    // Every text the read-out shows over `seconds`, each change once.
    std::vector<std::string> Shown(float seconds) {
        // Starts with the text already on the label, so a step written before the call is part of
        // the result.
        std::vector<std::string> out{label->text()};
        const int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) {
            world.StepFrames(1);
            if (label->text() != out.back()) out.push_back(label->text());
        }
        return out;
    }
};

}  // namespace

// With 5 steps, 103 / 5 is cut down to 20 a step. Four steps reach 80, and the last one writes the
// target itself, so the lost remainder never shows.
TEST_F(ScoreFixture, CountUpShowsFourStepsThenTheExactScore) {
    Make(true);
    EXPECT_EQ(label->text(), "0");
    manager->SetScore(103);
    EXPECT_EQ(readout->currentScore, 20);  // the first step is shown at once
    EXPECT_EQ(Shown(1.f), (std::vector<std::string>{"20", "40", "60", "80", "103"}));
}

TEST_F(ScoreFixture, CountUpStepsAreSpacedByTheAnimationTimeOverSteps) {
    Make(true);
    manager->SetScore(103);
    world.StepSeconds(0.07f);
    EXPECT_EQ(label->text(), "20");
    world.StepSeconds(0.02f);  // 0.09 s: past the first 0.08 s wait
    EXPECT_EQ(label->text(), "40");
    // Four waits of 0.08 s separate the five texts, so the last one appears at about 0.32 s.
    world.StepSeconds(0.26f);  // 0.35 s: the final value is there
    EXPECT_EQ(label->text(), "103");
}

TEST_F(ScoreFixture, SecondChangeRestartsFromTheShownValue) {
    Make(true);
    manager->SetScore(103);
    world.StepSeconds(0.1f);
    ASSERT_EQ(label->text(), "40");
    manager->SetScore(200);  // (200 - 40) / 5 = 32 a step
    // The first step, 40 + 32 = 72, is already on the label when Shown begins. Had the old count
    // gone on, its 60 or 80 would appear in the list.
    EXPECT_EQ(Shown(1.f), (std::vector<std::string>{"72", "104", "136", "168", "200"}));
}

TEST_F(ScoreFixture, PlainReadOutWritesAtOnceWithOrWithoutTitle) {
    Make(false);
    readout->addScoreTitle = true;
    manager->SetScore(7);
    EXPECT_EQ(label->text(), "Score:7");
    readout->addScoreTitle = false;
    manager->SetScore(-3);
    EXPECT_EQ(label->text(), "-3");
}

TEST_F(ScoreFixture, CountDownAndAZeroStepCountBehave) {
    Make(true);
    readout->step = 0;  // would divide by zero
    manager->SetScore(50);
    // Without steps the target is written at once, and the count down below starts from this 50.
    EXPECT_EQ(label->text(), "50");
    readout->step = 5;
    manager->SetScore(0);  // (0 - 50) / 5 = -10 a step
    EXPECT_EQ(Shown(1.f), (std::vector<std::string>{"40", "30", "20", "10", "0"}));
}

TEST_F(ScoreFixture, PunchDuringTheCountUpEndsAtScaleOne) {
    Make(true);
    readout->useScaleAnimation = true;
    manager->SetScore(103);
    world.StepFrames(2);
    // The count-up is still running after two frames, so later text changes must not leave the
    // label enlarged.
    EXPECT_GT(label->transform()->localScale().x, 1.f);
    world.StepSeconds(1.f);
    EXPECT_NEAR(label->transform()->localScale().x, 1.f, 1e-4f);
}

TEST_F(ScoreFixture, DisabledReadOutStopsListeningAndForgetsItsValue) {
    Make(false);
    manager->SetScore(30);
    readout->gameObject()->SetActive(false);
    // Disabling resets the number but leaves the label's text alone, which is why 30 is still
    // shown below.
    EXPECT_EQ(readout->currentScore, 0);
    manager->SetScore(45);
    EXPECT_EQ(label->text(), "30");
    readout->gameObject()->SetActive(true);
    // The change to 45 was missed while inactive, so enabling must read the manager's present
    // score rather than wait for an event.
    EXPECT_EQ(label->text(), "45");
}

TEST_F(ScoreFixture, BestScoreReadOutShowsTheSavedBest) {
    // Stored before Make, because the read-out picks up the best score on activation.
    ScoreManager::SetBestScore(1250.0);
    Make(false, false);
    EXPECT_EQ(label->text(), "1250");
    manager->SetScore(9);  // the session score does not touch it
    EXPECT_EQ(label->text(), "1250");
}

TEST_F(ScoreFixture, UiOptionsHidesAndShowsEveryScoreReadOut) {
    Make(false);
    world.BeginActivationBatch();
    auto* options = world.CreateGameObject("UiOptions")->AddComponent<UiOptions>();
    world.EndActivationBatch();
    options->disableScore = true;
    options->CheckScoreUpdaters();
    EXPECT_FALSE(readout->gameObject()->activeSelf());
    options->disableScore = false;
    options->CheckScoreUpdaters();  // inactive read-outs are found too
    EXPECT_TRUE(readout->gameObject()->activeSelf());
}
