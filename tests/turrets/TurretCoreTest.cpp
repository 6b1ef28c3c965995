/*
 * Runs gun turrets in a live battle world and checks how they aim, store ammo, fire, take on
 * characters and steer their camera. The fixture adds a session and input handling to the base
 * battlefield, and its helpers build turrets, characters and ammo boxes there. Input goes in as
 * injected touches and comes back as shaft yaw, while ammo passes from the slot cursor to the box
 * list and is spent by shots. A player's turret fires over time only in Gameplay, during a wave,
 * with a character aboard and its warm-up done, so the firing tests set up or withhold these one
 * by one. Durations are counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TurretFixture.h"
#include "bases/AmmoFactory.h"
#include "characters/AmmoBoxStackItem.h"
#include "characters/CharacterBuilders.h"
#include "characters/CharacterHandler.h"
#include "characters/input/InputManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/visual/LineRenderer.h"
#include "game/camera/TurretCameraRig.h"
#include "game/session/GameManager.h"
#include "turrets/FiringTurret.h"

namespace {

// A battle in progress (or not): the session, the input readings, a turret and characters.
class TurretCoreTest : public TurretFieldTest {
protected:
    // The base set-up closes its own activation batch before this one opens. Gameplay is set after
    // two frames, so it has the last word over whatever state the session starts in.
    void SetUp() override {
        engine::Screen::Reset();
        TurretFieldTest::SetUp();
        world.BeginActivationBatch();
        session = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        world.CreateGameObject("InputManager")->AddComponent<InputManager>();
        world.EndActivationBatch();
        world.StepFrames(2);
        GameManager::SetCurrentState(GameStates::Gameplay);
    }
    // Screen is static and outlives the fixture, so it is reset on both sides of a test to keep
    // one test's screen values out of the next.
    void TearDown() override {
        engine::Screen::Reset();
        TurretFieldTest::TearDown();
    }

    // Called by the base SetUp inside its activation batch, before the pool reads its templates;
    // Box() depends on what is added here.
    void AddPoolTemplates() override { BuildStackItemPool(world, pool); }

    // The cast is unchecked, so a kind passed here must build a FiringTurret. The turret stands at
    // the origin, where the boarding tests later move their characters.
    FiringTurret* Turret(TurretKind kind, bool ai, int perBox = 10, int points = 3) {
        TurretBuildSettings s;
        s.isAITurret = ai;
        s.ammoCountPerBox = perBox;
        s.ammoPointCount = points;
        auto* t = static_cast<FiringTurret*>(BuildTurret(world, kind, nullptr, {0.f, 0.f, 0.f}, s));
        world.StepFrames(1);
        return t;
    }
    // The parking place is about 14 units from the turret at the origin, so a character boards
    // only when a test mounts it or moves it there.
    CharacterHandler* Character(CharacterType type) {
        CharacterHandler* c = BuildCharacter(world, type);
        c->transform()->SetPosition({10.f, 0.f, -10.f});
        world.StepFrames(3);  // out of its intro
        return c;
    }
    BaseStackItem* Box() {
        auto* box =
            ObjectPooler::GetPooledObject<AmmoBoxStackItem>(AmmoBoxPoolKey(StackType::Bullet));
        // This check does not stop the test, so a null box would still be returned to the caller.
        EXPECT_NE(box, nullptr);
        return box;
    }
    // Plays one whole finger stroke, a frame for each touch event, so it takes steps + 2 frames.
    // The height stays fixed, which leaves only sideways movement to turn the gun.
    void Drag(float fromX, float toX, int steps) {
        const float y = 900.f;
        input.InjectTouch(0, engine::TouchPhase::Began, fromX, y);
        world.StepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            // Positions are worked out from the start rather than added up, so rounding does not
            // build up: 300 to 800 in 5 steps gives 400, 500, 600, 700, 800.
            const float x =
                fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(steps);
            input.InjectTouch(0, engine::TouchPhase::Moved, x, y);
            world.StepFrames(1);
        }
        input.InjectTouch(0, engine::TouchPhase::Ended, toX, y);
        world.StepFrames(1);
    }
    // Folds an angle from 0..360 into -180..180, so a left turn reads as negative: 290 becomes
    // -70.
    float Yaw(const FiringTurret* t) {
        float yaw = t->Shaft->eulerAngles().y;
        return yaw >= 180.f ? yaw - 360.f : yaw;
    }

    GameManager* session = nullptr;
    // The world belongs to the base class, which is constructed first and destroyed last, so this
    // reference is valid for the fixture's whole life.
    engine::Input& input = world.Service<engine::Input>();
};

}  // namespace

TEST_F(TurretCoreTest, DragTurnsTheShaftAndStopsAtSeventyDegrees) {
    FiringTurret* turret = Turret(TurretKind::Bullet, false);
    turret->RotateSpeed = 10.f;  // degrees per centimetre
    CharacterHandler* player = Character(CharacterType::Player);
    turret->CharacterMount(player);
    // There are 2.54 cm to the inch, so strokes given in centimetres turn the gun equally far at
    // any screen density.
    const float pxPerCm = engine::Screen::dpi() / 2.54f;
    // While the mount move runs, drags are ignored.
    player->isPlayerMountAnimation = true;
    Drag(300.f, 300.f + 2.f * pxPerCm, 4);
    EXPECT_NEAR(Yaw(turret), 0.f, 1e-4f);
    player->isPlayerMountAnimation = false;

    Drag(300.f, 300.f + 2.f * pxPerCm, 4);  // 2 cm to the right
    EXPECT_NEAR(Yaw(turret), 20.f, 0.5f);
    Drag(100.f, 100.f + 6.f * pxPerCm, 6);  // 6 cm more would make 80
    EXPECT_NEAR(Yaw(turret), 70.f, 1e-3f);
    // The 10 degrees cut off at the stop must not be remembered: 1 cm back gives 70 - 10 = 60,
    // whereas a stored 80 would give 70.
    Drag(700.f, 700.f - 1.f * pxPerCm, 2);  // back at once from the stop
    EXPECT_NEAR(Yaw(turret), 60.f, 0.5f);
    // 20 cm is 200 degrees, far past the left stop from 60, so the yaw is held at -70.
    Drag(900.f, 900.f - 20.f * pxPerCm, 5);
    EXPECT_NEAR(Yaw(turret), -70.f, 1e-3f);
}

TEST_F(TurretCoreTest, DragDoesNothingWithoutABoardedCharacter) {
    FiringTurret* turret = Turret(TurretKind::Laser, false);
    Drag(300.f, 800.f, 5);
    EXPECT_NEAR(Yaw(turret), 0.f, 1e-4f);
}

TEST_F(TurretCoreTest, BoxesFillTheGroundSlotsThenTheLayerAbove) {
    FiringTurret* turret = Turret(TurretKind::Bullet, false, 1, 3);
    turret->spawnPointColumnYSpacing = 2.f;
    glm::vec3 p[4];
    // Each call returns the cursor's place and then moves the cursor on, so the four calls must
    // run in this order.
    for (auto& v : p) v = turret->GetAmmoPos();
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 slot = turret->AmmoPoints[static_cast<std::size_t>(i)]->position();
        EXPECT_NEAR(glm::distance(p[i], slot), 0.f, 1e-5f) << "slot " << i;
    }
    // The fourth lies above the first, two units up.
    EXPECT_NEAR(glm::distance(p[3], p[0] + glm::vec3(0.f, 2.f, 0.f)), 0.f, 1e-5f);
    // The cursor names the next free place: four taken with three slots a layer is layer 1, slot
    // 1.
    EXPECT_EQ(turret->currAmmoPointRaw, 1);
    EXPECT_EQ(turret->currAmmoPointColumn, 1);
    turret->StepAmmoCursorBack();
    EXPECT_EQ(turret->currAmmoPointRaw, 0);
    EXPECT_EQ(turret->currAmmoPointColumn, 1);
    // Stepping back from slot 0 borrows from the layer below and lands on its last slot, 2.
    turret->StepAmmoCursorBack();
    EXPECT_EQ(turret->currAmmoPointRaw, 2);
    EXPECT_EQ(turret->currAmmoPointColumn, 0);
}

TEST_F(TurretCoreTest, ShotsSpendTheNewestBoxFirstAndStepTheCursorBack) {
    FiringTurret* turret = Turret(TurretKind::Bullet, false, 5, 3);
    BaseStackItem* first = Box();
    // GetAmmoPos moves the cursor and GiveAmmo adds the box with its rounds, so the two are paired
    // for each box to keep cursor and box list in step.
    turret->GetAmmoPos();
    turret->GiveAmmo(first);
    BaseStackItem* second = Box();
    turret->GetAmmoPos();
    turret->GiveAmmo(second);
    ASSERT_EQ(turret->AmmoCount, 10);
    ASSERT_EQ(turret->Ammos.size(), 2u);

    // Four of the newest box's five rounds are gone, and a box leaves the list only with its last
    // round.
    for (int i = 0; i < 4; ++i) turret->Shoot();
    EXPECT_EQ(turret->Ammos.size(), 2u);
    turret->Shoot();  // the fifth empties the upper box
    ASSERT_EQ(turret->Ammos.size(), 1u);
    EXPECT_EQ(turret->Ammos[0].get(), first);
    EXPECT_FALSE(second->IsActive()) << "back in its pool";
    EXPECT_EQ(turret->currAmmoPointRaw, 1);
    for (int i = 0; i < 5; ++i) turret->Shoot();
    EXPECT_EQ(turret->AmmoCount, 0);
    EXPECT_TRUE(turret->Ammos.empty());
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(turret->currAmmoPointRaw, 0);
    EXPECT_EQ(turret->currAmmoPointColumn, 0);
}

TEST_F(TurretCoreTest, StackLimitMakesTheTurretFullAndRefusesMoreBoxes) {
    FiringTurret* turret = Turret(TurretKind::Arrow, false, 3, 2);
    turret->ammoBoxStackLimit = 2;
    EXPECT_FALSE(turret->IsFull());
    // No place is asked for here, so the limit has to follow the boxes given, not the cursor.
    turret->GiveAmmo(Box());
    turret->GiveAmmo(Box());
    EXPECT_TRUE(turret->IsFull());
    turret->GiveAmmo(Box());
    EXPECT_EQ(turret->Ammos.size(), 2u);
    EXPECT_EQ(turret->AmmoCount, 6);
}

TEST_F(TurretCoreTest, WarmUpRunsOnlyDuringAWaveThenTheFirstShotComesWithIt) {
    FiringTurret* turret = Turret(TurretKind::Bullet, false);
    turret->TurretBaseShootIntervalMultiplier = 0.5f;  // gun-speed power 1 without upgrades
    turret->AmmoCount = 10;
    CharacterHandler* player = Character(CharacterType::Player);
    turret->CharacterMount(player);
    // A full interval is already on the counter, so the first shot waits for the warm-up alone.
    turret->shootTimeCounter = turret->ShootInterval();

    // No wave: the warm-up does not move and nothing fires.
    world.StepFrames(180);
    EXPECT_FLOAT_EQ(turret->shootStartingTimeCounter, 0.f);
    EXPECT_EQ(turret->AmmoCount, 10);

    // No zombie is spawned in this test: the wave status is enough for a player's turret to fire,
    // without a target.
    enemies->SetEnemyWaveLifeStatus(true);
    world.StepFrames(119);
    EXPECT_FALSE(turret->isReadyToShoot);
    EXPECT_EQ(turret->AmmoCount, 10);
    world.StepFrames(2);  // 2 s at 60 frames a second, give or take rounding
    EXPECT_TRUE(turret->isReadyToShoot);
    EXPECT_EQ(turret->AmmoCount, 9) << "the first shot comes as the warm-up ends";
    // Then one shot per 0.5 s.
    world.StepFrames(60);
    EXPECT_EQ(turret->AmmoCount, 7);

    // Outside Gameplay the turret holds its fire.
    GameManager::SetCurrentState(GameStates::GameOver);
    // 120 frames are 2 s, time for four more shots at this interval if the state were ignored.
    world.StepFrames(120);
    EXPECT_EQ(turret->AmmoCount, 7);
}

TEST_F(TurretCoreTest, LeavingAndBoardingAgainRestartsTheWarmUp) {
    FiringTurret* turret = Turret(TurretKind::Arrow, false);
    turret->AmmoCount = 10;
    enemies->SetEnemyWaveLifeStatus(true);
    CharacterHandler* player = Character(CharacterType::Player);
    turret->CharacterMount(player);
    world.StepFrames(150);
    ASSERT_TRUE(turret->isReadyToShoot);
    turret->CharacterDismount(player);
    EXPECT_FALSE(turret->isReadyToShoot);
    EXPECT_FALSE(turret->BoardedCharacter);
    const int left = turret->AmmoCount;
    world.StepFrames(60);
    EXPECT_EQ(turret->AmmoCount, left) << "a free turret does not fire";
    turret->CharacterMount(player);
    // The earlier 150 frames (2.5 s) covered the warm-up; 60 frames (1 s) do not, unless progress
    // from the first boarding had been kept.
    world.StepFrames(60);
    EXPECT_FALSE(turret->isReadyToShoot);
    EXPECT_EQ(turret->AmmoCount, left);
}

TEST_F(TurretCoreTest, AITurretFiresEveryPointSevenSecondsForFortyAtItsFirstTarget) {
    FiringTurret* turret = Turret(TurretKind::Bullet, true);
    turret->DamageMultiplier = 100.f;  // ignored by an AI turret
    turret->AmmoCount = 100;
    CharacterHandler* shooter = Character(CharacterType::ShooterAI);
    turret->SetAI(shooter);
    enemies->SetEnemyWaveLifeStatus(true);
    // 1000 health outlasts the test: even 11 hits of 40 take only 440, so the target cannot change
    // through death.
    EnemyController* first = SpawnZombie({0.f, 0.f, 12.f}, 1000.f);
    world.StepFrames(1);
    ASSERT_EQ(turret->target.get(), first);
    // A nearer zombie appears: the turret keeps its target.
    SpawnZombie({4.f, 0.f, 6.f}, 1000.f);
    EXPECT_FLOAT_EQ(turret->Damage(), 40.f);
    EXPECT_FLOAT_EQ(turret->ShootInterval(), 0.7f);

    // 0.7 s is 42 frames; over 420 frames the turret fires 10 times (or 11 with the first
    // shot of a counter that started full).
    const int before = turret->AmmoCount;
    world.StepFrames(420);
    const int shots = before - turret->AmmoCount;
    EXPECT_GE(shots, 10);
    EXPECT_LE(shots, 11);
    EXPECT_EQ(turret->target.get(), first);
    world.StepFrames(60);  // the last bullets arrive
    // Every hit on the first zombie is worth 40.
    const float lost = 1000.f - first->currentHealth;
    // Needed because a loss of 0 would also pass the remainder check below.
    EXPECT_GT(lost, 0.f);
    EXPECT_FLOAT_EQ(std::fmod(lost, 40.f), 0.f);
}

TEST_F(TurretCoreTest, AITurretTakesTheNearestLivingZombieOnceItsTargetDies) {
    FiringTurret* turret = Turret(TurretKind::Laser, true);
    turret->AmmoCount = 100;
    turret->SetAI(Character(CharacterType::ShooterAI));
    enemies->SetEnemyWaveLifeStatus(true);
    EnemyController* first = SpawnZombie({0.f, 0.f, 8.f}, 40.f);  // dies to one ray
    // Farther off than the first (about 12.4 units against 8), so it becomes the nearest living
    // zombie only after the first one dies.
    EnemyController* second = SpawnZombie({3.f, 0.f, 12.f}, 1000.f);
    // The first ray goes off at once (an AI turret starts ready) and kills the nearer one.
    world.StepFrames(120);
    EXPECT_EQ(first->CurrentState(), EnemyController::States::Die);
    EXPECT_EQ(turret->target.get(), second);
}

TEST_F(TurretCoreTest, CarrierNeverBoardsThroughTheTrigger) {
    FiringTurret* turret = Turret(TurretKind::Bullet, false);
    CharacterHandler* carrier = Character(CharacterType::CarrierAI);
    carrier->transform()->SetPosition({0.f, 0.f, 0.f});
    world.StepFrames(5);
    EXPECT_FALSE(turret->BoardedCharacter);
    CharacterHandler* player = Character(CharacterType::Player);
    // The carrier still stands at the same spot, so the player must be able to board past it, and
    // the link must be set on both sides.
    player->transform()->SetPosition({0.f, 0.f, 0.f});
    world.StepFrames(5);
    EXPECT_EQ(turret->BoardedCharacter.get(), player);
    EXPECT_EQ(player->controlledTurret.get(), turret);
}

// Only the turret the player is on shows its aim line; the others' lines would cross the yard.
TEST_F(TurretCoreTest, OnlyTheMountedTurretShowsItsAimLine) {
    FiringTurret* a = Turret(TurretKind::Bullet, false);
    FiringTurret* b = Turret(TurretKind::Arrow, false);
    FiringTurret* ai = Turret(TurretKind::Laser, true);
    // A turret without a line object counts as not showing one, so the check also holds if a kind
    // is built without it.
    auto lineOn = [](FiringTurret* t) { return t->trajectoryLine && t->trajectoryLine->enabled(); };
    EXPECT_FALSE(lineOn(a));
    EXPECT_FALSE(lineOn(b));
    EXPECT_FALSE(lineOn(ai));
    CharacterHandler* player = Character(CharacterType::Player);
    a->CharacterMount(player);
    EXPECT_TRUE(lineOn(a));
    EXPECT_FALSE(lineOn(b));
    a->CharacterDismount(player);
    EXPECT_FALSE(lineOn(a));
}

// The turret's view turns with the gun, up to its own limit, and eases after it.
TEST_F(TurretCoreTest, TheTurretViewTurnsWithTheGunWithinItsLimit) {
    FiringTurret* turret = Turret(TurretKind::Bullet, false);
    engine::GameObject* go = world.CreateGameObject("CM Turret");
    auto* view = go->AddComponent<engine::VirtualCamera>();
    auto* rig = go->AddComponent<TurretCameraRig>();
    view->follow = turret->Shaft.get();
    world.StepFrames(1);
    EXPECT_NEAR(rig->yaw(), 0.f, 1e-3f);
    // Turning the +z axis by the camera's rotation gives its view direction; a negative y means it
    // points down.
    const glm::vec3 forward = go->transform()->rotation() * glm::vec3(0.f, 0.f, 1.f);
    EXPECT_LT(forward.y, -0.5f) << "the view looks down at the field";
    EXPECT_GT(forward.z, 0.5f) << "and ahead, over the wall";
    EXPECT_GT(view->followOffset.y, 5.f);
    EXPECT_LT(view->followOffset.z, 0.f) << "from behind the gun";

    turret->Shaft->SetEulerAngles({0.f, 20.f, 0.f});
    world.StepSeconds(1.f);
    EXPECT_NEAR(rig->yaw(), 20.f, 0.1f);
    turret->Shaft->SetEulerAngles({0.f, -70.f, 0.f});
    // A single frame separates easing from snapping: the view starts near +20 and must not yet
    // have passed -35.
    world.StepFrames(1);
    EXPECT_GT(rig->yaw(), -35.f) << "it eases after the gun";
    world.StepSeconds(1.f);
    // The gun's -70 lies beyond the view's own limit, so a settled view rests at -yawLimit instead
    // of following all the way.
    EXPECT_NEAR(rig->yaw(), -rig->yawLimit, 0.1f) << "and stops at its limit";
}
