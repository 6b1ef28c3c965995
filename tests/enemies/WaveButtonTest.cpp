/*
 * Checks how the wave button slides in and out when it is pressed, when an upgrade panel opens or
 * closes and when a wave ends, then how it looks when disabled. The tests drive the handler by a
 * click or by calling its methods directly, then step the world long enough for a slide to finish
 * before they read the button's state and position. The last test leaves the button and follows
 * pooled hit effects from their start to their return.
 */
#include <set>

#include "EnemyFixture.h"
#include "enemies/BloodParticle.h"
#include "enemies/EnemyHitWallParticle.h"
#include "engine/visual/ParticleSystem.h"

namespace {
// Looks only at the active flag: a button that is disabled and faint, or still sliding out, counts
// as shown.
bool Shown(UIEnemyWaveHandler* ui) {
    return ui->startButton->gameObject()->activeSelf();
}
}  // namespace

TEST_F(EnemyTest, PressingTwiceQuicklyStartsOneWave) {
    int started = 0;
    engine::Subscription sub = UIEnemyWaveHandler::OnWaveStarted.Subscribe([&] { ++started; });
    EXPECT_TRUE(ui->startButton->Click());
    EXPECT_FALSE(ui->startButton->Click());  // no longer interactable while it slides out
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(manager->IsAnyWaveAlive());
    EXPECT_TRUE(ui->waveIndexText->gameObject()->activeSelf());
    // The press takes effect at once, but the button is switched off only when its slide ends, so
    // time has to pass first.
    world->StepSeconds(0.3f);
    EXPECT_FALSE(Shown(ui));
    EXPECT_FLOAT_EQ(ui->buttonVisual->anchoredPosition().x, UIEnemyWaveHandler::HiddenX);
    EXPECT_FALSE(ui->wasButtonLastStatusOpen);
}

TEST_F(EnemyTest, UpgradePanelsHideTheButtonAndBringItBackOnlyIfItWasThere) {
    // Shown: the panel hides it, closing the panel slides it back.
    ui->OnUpgradePanelOpened();
    world->StepSeconds(0.3f);
    EXPECT_FALSE(Shown(ui));
    ui->OnUpgradePanelClosed();
    world->StepSeconds(0.35f);
    EXPECT_TRUE(Shown(ui));
    EXPECT_FLOAT_EQ(ui->buttonVisual->anchoredPosition().x, 0.f);
    EXPECT_TRUE(ui->startButton->interactable());
    // Hidden by a running wave: it stays hidden.
    ui->OnStartButtonClicked();
    world->StepSeconds(0.3f);
    // Opened and closed with no frame between, while the button is already hidden by the wave.
    ui->OnUpgradePanelOpened();
    ui->OnUpgradePanelClosed();
    // Longer than the 0.35 s that was enough for the slide back above, so a button wrongly on its
    // way in would be seen.
    world->StepSeconds(0.4f);
    EXPECT_FALSE(Shown(ui));
}

TEST_F(EnemyTest, AWaveThatEndsWhileTheButtonSlidesOutBringsItBack) {
    ui->OnStartButtonClicked();
    world->StepSeconds(0.1f);  // still sliding out
    ui->ShowWaveButton(true);
    // Runs past the time when the first slide would have ended, so an interrupted slide that still
    // switched the button off would fail here.
    world->StepSeconds(0.5f);
    EXPECT_TRUE(Shown(ui));
    EXPECT_FLOAT_EQ(ui->buttonVisual->anchoredPosition().x, 0.f);
}

TEST_F(EnemyTest, WaveTextCountsFromOneAndDisabledButtonIsFaint) {
    ui->UpdateWaveText(0);
    EXPECT_EQ(ui->waveIndexText->text(), "僵尸波: 1");
    // Disabling isn't hiding: the button stays active but turns faint, takes no press and lets
    // raycasts through.
    ui->SetButtonStatus(false);
    EXPECT_TRUE(Shown(ui));
    EXPECT_FLOAT_EQ(ui->buttonCg->alpha(), 0.3f);
    EXPECT_FALSE(ui->startButton->IsInteractable());
    EXPECT_FALSE(ui->buttonCg->blocksRaycasts());
    ui->SetButtonStatus(true);
    EXPECT_FLOAT_EQ(ui->buttonCg->alpha(), 1.f);
    EXPECT_TRUE(ui->startButton->IsInteractable());
}

// Effect i starts at i × 0.1 s. At 5.0 s the first is 5.0 s old and gone while the last, 4.1 s
// old, still plays; at 6.0 s the last is 5.1 s old and all are back.
TEST_F(EnemyTest, HitEffectsReturnToThePoolFiveSecondsAfterTheirOwnStart) {
    std::vector<EnemyHitWallParticle*> effects;
    for (int i = 0; i < 10; ++i) {
        auto* p = ObjectPooler::GetPooledObject<EnemyHitWallParticle>();
        ASSERT_NE(p, nullptr);
        p->PlayParticle({static_cast<float>(i), 0.f, 20.f});
        effects.push_back(p);
        world->StepSeconds(0.1f);
    }
    // A set drops repeats, so ten entries prove the pool never handed out an effect still in use.
    std::set<EnemyHitWallParticle*> distinct(effects.begin(), effects.end());
    EXPECT_EQ(distinct.size(), 10u);  // all ten play at once
    world->StepSeconds(4.0f);         // the first started 5.0 s ago
    EXPECT_FALSE(effects[0]->IsActive());
    EXPECT_TRUE(effects[9]->IsActive());
    world->StepSeconds(1.f);
    for (auto* p : effects) EXPECT_FALSE(p->IsActive());

    auto* blood = ObjectPooler::GetPooledObject<BloodParticle>();
    ASSERT_NE(blood, nullptr);
    // A quarter turn about the y axis takes forward from +z to +x, hence the expected x of 1.
    const glm::quat right = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
    blood->PlayParticle({1.f, 1.f, 1.f}, right);
    EXPECT_NEAR(blood->visual->forward().x, 1.f, 1e-4f);  // turned along a shot to the right
    EXPECT_TRUE(blood->particle->isPlaying());
}
