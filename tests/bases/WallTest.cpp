/*
 * Checks a base's wall through its life: hits, the fall, the effects that follow a second later,
 * and repair by a player standing at its spot. Tests call TakeDamage directly and then step the
 * world, because the shake, the hiding of the visual and the repair all run over time. WallTest
 * records the wall's two events, so a test can count how often they fire as well as read the
 * health. The enemy manager's wave status and the saved tutorial state also decide what the wall
 * does.
 */
#include "BasesFixture.h"
#include "bases/WallRepairSensor.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "engine/ui/Image.h"

namespace {

class WallTest : public BasesTest {
protected:
    // The managers come first, since the wall is expected in their registry once it has started.
    // The frame is stepped before subscribing, so the recorded events begin with what the test
    // itself causes.
    void SetUp() override {
        BasesTest::SetUp();
        BuildManagers();
        base = MakeBase(BaseType::Base1, 0.f);
        wall = base->Wall();
        world->StepFrames(1);
        hits = wall->OnWallHit.Subscribe([this](float r) { ratios.push_back(r); });
        falls = wall->OnDestroyed.Subscribe([this] { ++fallCount; });
    }

    bool VisualShown() const { return wall->wallVisual->gameObject()->activeSelf(); }

    BaseController* base = nullptr;
    WallController* wall = nullptr;
    std::vector<float> ratios;
    int fallCount = 0;
    // Members are destroyed in reverse order, so the subscriptions go before the vector and the
    // counter that their callbacks write to.
    engine::Subscription hits, falls;
};

TEST_F(WallTest, StartsFullAndRegistered) {
    EXPECT_FLOAT_EQ(wall->Health(), 100.f);
    EXPECT_FLOAT_EQ(wall->currHealth, 100.f);
    EXPECT_EQ(wall->baseController.get(), base);
    EXPECT_TRUE(walls->Contains(wall));
    EXPECT_FALSE(wall->IsWallDamaged());
}

TEST_F(WallTest, HitsLowerHealthRaiseTheRatioAndShakeWithoutDrifting) {
    // Taken before the first hit, because later the visual may be in the middle of a shake.
    const glm::vec3 rest = wall->wallVisual->localPosition();
    wall->TakeDamage(25.f);
    EXPECT_FLOAT_EQ(wall->currHealth, 75.f);
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_FLOAT_EQ(ratios[0], 0.75f);
    EXPECT_TRUE(wall->IsWallDamaged());

    world->StepFrames(3);  // mid-shake: pushed towards the yard (-z)
    EXPECT_LT(wall->wallVisual->localPosition().z, rest.z - 1e-3f);

    // A crowd beating every frame must not walk the wall away.
    for (int i = 0; i < 30; ++i) {
        // Thirty hits of 0.5 take 15 health, from 75 to 60, so the wall stands throughout and the
        // drift check is not disturbed by a fall.
        wall->TakeDamage(0.5f);
        world->StepFrames(1);
    }
    world->StepFrames(20);
    EXPECT_NEAR(wall->wallVisual->localPosition().z, rest.z, 1e-4f);
    EXPECT_EQ(fallCount, 0);
}

TEST_F(WallTest, FallsAtZeroOnceAndKillsTheZombiesASecondLater) {
    EnemyController* tpl = BuildZombieTemplate(*world, EnemyType::ZombieA);
    engine::GameObject* copy = world->Instantiate(tpl->gameObject());
    copy->transform()->SetPosition({0.f, 0.f, 30.f});
    copy->SetActive(true);
    auto* zombie = copy->GetComponent<EnemyController>();
    // The zombie has to be registered with the manager, through which the fall is expected to
    // reach it.
    enemies->AddEnemy(zombie);
    world->StepFrames(1);

    // 100 - 60 leaves 40, and the second hit takes it below zero, so the fall event comes from
    // that hit alone.
    wall->TakeDamage(60.f);
    wall->TakeDamage(60.f);
    EXPECT_EQ(fallCount, 1);
    EXPECT_FALSE(wall->canDamageTake);
    EXPECT_FALSE(wall->sensor->enabled());
    EXPECT_FALSE(wall->bound->enabled());
    EXPECT_FALSE(walls->Contains(wall));
    EXPECT_TRUE(VisualShown());  // the fall particle plays first
    EXPECT_FLOAT_EQ(wall->repairWallCg->alpha(), 0.f);

    // A hit on the fallen wall does nothing: no event, no shake, no health change.
    const std::size_t before = ratios.size();
    const float health = wall->currHealth;
    wall->TakeDamage(10.f);
    EXPECT_EQ(ratios.size(), before);
    EXPECT_FLOAT_EQ(wall->currHealth, health);
    EXPECT_EQ(fallCount, 1);

    // The checks at 0.9 s and 1.1 s bracket the one-second delay for both the visual and the
    // zombies.
    world->StepSeconds(0.9f);
    EXPECT_TRUE(VisualShown());
    EXPECT_NE(zombie->CurrentState(), EnemyController::States::Die);
    world->StepSeconds(0.2f);
    EXPECT_FALSE(VisualShown());
    world->StepFrames(2);
    ASSERT_TRUE(engine::IsAlive(zombie));
    EXPECT_EQ(zombie->CurrentState(), EnemyController::States::Die);
    EXPECT_TRUE(base->IsDestroyed());
}

TEST_F(WallTest, TutorialKeepsItsWallStandingUntilTheCoinDroneStep) {
    KorvelPrefs::SetBool("IsTutorialFinished", false);
    SaveData::SetCurrentLevel(0);
    struct Case {
        int tutorialState;
        bool falls;
    };
    // Up to step 6 the health stops at 1 however large the hit. The falling case has to come last,
    // because a fallen wall ignores further hits.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE(c.tutorialState);
        engine::Prefs::SetInt("CurrentTutorialState", c.tutorialState);
        wall->currHealth = wall->Health();
        wall->TakeDamage(1000.f);
        EXPECT_EQ(wall->currHealth <= 0.f, c.falls);
        if (!c.falls) {
            EXPECT_FLOAT_EQ(wall->currHealth, 1.f);
        }
    }
    EXPECT_EQ(fallCount, 1);
}

TEST_F(WallTest, TutorialRuleEndsOnLaterLevels) {
    KorvelPrefs::SetBool("IsTutorialFinished", false);
    engine::Prefs::SetInt("CurrentTutorialState", 0);
    // The tutorial is still unfinished and at step 0, so the level number is the one thing that
    // lifts the protection.
    SaveData::SetCurrentLevel(1);
    wall->TakeDamage(1000.f);
    EXPECT_EQ(fallCount, 1);
}

TEST_F(WallTest, WallHealthUpgradeAddsOnlyTheGain) {
    wall->TakeDamage(60.f);  // 40 left
    // Drops the ratio reported by the hit, so that the upgrade's own event is the first in the
    // list.
    ratios.clear();
    wallUpgrade->SetCurrentLevel(2);  // power 100 -> 120
    world->StepFrames(1);
    EXPECT_FLOAT_EQ(wall->Health(), 120.f);
    // The maximum grows by 20, so 40 becomes 60 and the ratio is 60 / 120 = 0.5. The upgrade does
    // not refill the wall.
    EXPECT_FLOAT_EQ(wall->currHealth, 60.f);
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_FLOAT_EQ(ratios[0], 0.5f);
    world->StepFrames(3);
    EXPECT_EQ(ratios.size(), 1u);  // once per change
}

TEST_F(WallTest, SignShowsHealthAndDimsWhileAWaveIsAlive) {
    wall->TakeDamage(30.f);
    world->StepFrames(1);
    EXPECT_FLOAT_EQ(wall->fillImage->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(wall->repairWallCg->alpha(), 1.f);
    enemies->SetEnemyWaveLifeStatus(true);
    world->StepFrames(1);
    EXPECT_FLOAT_EQ(wall->repairWallCg->alpha(), WallController::BusySignAlpha);
}

TEST_F(WallTest, StandingAtTheSpotRepairsEveryThirdStepButNotDuringAWave) {
    wall->TakeDamage(50.f);
    MakePlayerAt(RepairSpotOf(wall));

    enemies->SetEnemyWaveLifeStatus(true);
    world->StepSeconds(1.f);
    EXPECT_FLOAT_EQ(wall->currHealth, 50.f);

    enemies->SetEnemyWaveLifeStatus(false);
    // One tick (0.02 s x 0.8 x 100 = 1.6 health) per 0.06 s of standing.
    world->StepSeconds(0.6f);
    // 0.6 s holds about ten ticks, so 66 health. One tick of slack is allowed because the count of
    // three steps may start at a different point.
    EXPECT_NEAR(wall->currHealth, 50.f + 1.6f * 10.f, 1.6f + 1e-3f);
    EXPECT_FLOAT_EQ(hud.wallHealth->fillImage->fillAmount(), wall->CalculateHealthRatio());
    EXPECT_EQ(hud.wallHealth->baseText->text(), "墙 1 ");
}

TEST_F(WallTest, SomeoneElseAtTheSpotRepairsNothing) {
    wall->TakeDamage(50.f);
    engine::GameObject* other = MakePlayerAt(RepairSpotOf(wall));
    other->SetLayer(0);  // a helper or a zombie: not the player's layer
    world->StepSeconds(1.f);
    EXPECT_FLOAT_EQ(wall->currHealth, 50.f);
}

TEST_F(WallTest, RepairToFullOnAStandingWallCompletesOnceAndRebuildsNothing) {
    engine::LogCapture log;
    // From 97, two ticks give 98.6 and then 100.2, which is held at 100. The rest of the second
    // has to pass without a second completion message.
    wall->TakeDamage(3.f);
    MakePlayerAt(RepairSpotOf(wall));
    world->StepSeconds(1.f);
    EXPECT_FLOAT_EQ(wall->currHealth, 100.f);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Wall repair complete Haptic"), 1);
    EXPECT_TRUE(VisualShown());
    EXPECT_FALSE(wall->repairParticle->isPlaying());
}

TEST_F(WallTest, LostBaseCannotBeRepairedAtTheSpot) {
    wall->TakeDamage(200.f);
    // Health stays below zero after the fall, so it is compared with its own value here and not
    // with 0.
    const float health = wall->currHealth;
    MakePlayerAt(RepairSpotOf(wall));
    world->StepSeconds(2.f);
    EXPECT_FLOAT_EQ(wall->currHealth, health);
    EXPECT_FALSE(VisualShown());
}

// Uses the plain fixture, because WallTest's SetUp would already have built Base1 and its
// managers.
class LastWallTest : public BasesTest {};

TEST_F(LastWallTest, FallenWallOfTheLastBaseIsRebuiltAtTheSpot) {
    BuildManagers(BaseType::Base3);
    BaseController* base = MakeBase(BaseType::Base3, 0.f, true);
    WallController* wall = base->Wall();
    world->StepFrames(1);

    wall->TakeDamage(130.f);  // to -30
    // Past the one-second delay, so the visual is already hidden when the rebuild starts.
    world->StepSeconds(1.2f);
    EXPECT_FALSE(base->IsDestroyed());
    EXPECT_TRUE(enemies->IsEnemySpeedIncreaseable());
    EXPECT_FALSE(wall->wallVisual->gameObject()->activeSelf());
    EXPECT_GT(wall->repairWallCg->alpha(), 0.f);  // the sign stays for the rebuild

    MakePlayerAt(RepairSpotOf(wall));
    // From -30 to 100 at 1.6 per 0.06 s: 82 ticks, about 4.9 s.
    world->StepSeconds(4.8f);
    // 4.8 s is 80 ticks, so -30 + 128 = 98. Tick 82 would reach 101.2 and is held at 100, and the
    // sensor has to stay off until then.
    EXPECT_LT(wall->currHealth, 100.f);
    EXPECT_FALSE(wall->sensor->enabled());
    world->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(wall->currHealth, 100.f);
    EXPECT_TRUE(wall->sensor->enabled());
    EXPECT_TRUE(wall->bound->enabled());
    EXPECT_TRUE(walls->Contains(wall));
    EXPECT_FLOAT_EQ(hud.wallHealth->fillImage->fillAmount(), 1.f);
    EXPECT_EQ(hud.wallHealth->baseText->text(), "墙 3 ");
    // The visual returns a second after the rebuild starts; hits count again then.
    wall->TakeDamage(10.f);
    EXPECT_FLOAT_EQ(wall->currHealth, 100.f);
    world->StepSeconds(1.05f);
    EXPECT_TRUE(wall->wallVisual->gameObject()->activeSelf());
    wall->TakeDamage(10.f);
    EXPECT_FLOAT_EQ(wall->currHealth, 90.f);
}

}  // namespace
