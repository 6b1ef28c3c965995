/*
 * Follows a base from standing to lost and back. Damage that brings the wall down makes the base
 * lost, saves that under the base's key, and collapses its buildings one after another from the
 * forest side while the zombie nest moves up to the wall. On a reload the same keys decide the
 * state during the first frame, so tests write them before building the managers and bases and
 * then step one frame. The level's last base is the exception: it is neither lost nor saved as
 * lost. The registry, turret choice, yard search, single buildings and the door are tested on
 * their own.
 */
#include "BasesFixture.h"
#include "bases/DoorController.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyForest.h"
#include "turrets/ArrowTurretController.h"

namespace {

// The pref that stores a base's loss, for example IsBase1Destroyed. It has to match the key the
// game writes, or the tests would set and read a value nobody else uses.
std::string Key(BaseType t) {
    return std::string("Is") + ToString(t) + "Destroyed";
}

TEST(BaseCollapse, DelaysRunFromTheForestSideBack) {
    // The delay grows with the distance behind the foremost building: 3 s * (10 - z) / 10 gives 3,
    // 1.5 and 0. The results keep the order of the input, not the order of collapse.
    const std::vector<float> delays = BaseController::CollapseDelays({0.f, 5.f, 10.f});
    ASSERT_EQ(delays.size(), 3u);
    EXPECT_FLOAT_EQ(delays[0], 3.f);
    EXPECT_FLOAT_EQ(delays[1], 1.5f);
    EXPECT_FLOAT_EQ(delays[2], 0.f);
    // All at one depth: everything waits the full spread (no division by zero).
    for (float d : BaseController::CollapseDelays({4.f, 4.f})) EXPECT_FLOAT_EQ(d, 3.f);
    EXPECT_TRUE(BaseController::CollapseDelays({}).empty());
}

class BaseTest : public BasesTest {};

TEST_F(BaseTest, SavedLossesChooseTheStatesOnStart) {
    // The saved flags are written to the prefs before the bases exist; the lost flags are what the
    // bases must report after the first frame.
    struct Case {
        int level;
        int baseCount;  // the last of them is the level's last base
        bool saved1, saved2, saved3;
        bool lost1, lost2, lost3;
    };
    // The last base of a level never takes a saved loss; the bases in front of it do, on any
    // level (the first level has three bases, so a lost Base2 stays lost there too).
    const Case cases[] = {
        {0, 3, false, false, false, false, false, false},
        {0, 3, true, false, false, true, false, false},
        {0, 3, true, true, false, true, true, false},
        {0, 3, true, true, true, true, true, false},
        {0, 2, true, true, true, true, false, true},
        {3, 3, true, false, false, true, false, false},
        {3, 3, true, true, false, true, true, false},
        {3, 3, false, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " bases " << c.baseCount
                                          << " saved " << c.saved1 << c.saved2 << c.saved3);
        // The fixture is torn down and set up by hand so that each row gets a new world; otherwise
        // the bases and walls of the row before would still be registered.
        TearDown();
        SetUp();
        SaveData::SetCurrentLevel(c.level);
        KorvelPrefs::SetBool(Key(BaseType::Base1), c.saved1);
        KorvelPrefs::SetBool(Key(BaseType::Base2), c.saved2);
        KorvelPrefs::SetBool(Key(BaseType::Base3), c.saved3);
        BuildManagers();
        BaseController* b1 = MakeBase(BaseType::Base1, 0.f);
        BaseController* b2 = MakeBase(BaseType::Base2, -30.f, c.baseCount == 2);
        BaseController* b3 = MakeBase(BaseType::Base3, -60.f, c.baseCount == 3);
        world->StepFrames(1);
        EXPECT_EQ(b1->IsDestroyed(), c.lost1);
        EXPECT_EQ(b2->IsDestroyed(), c.lost2);
        EXPECT_EQ(b3->IsDestroyed(), c.lost3);
        // A lost base's wall must leave the registry and stop taking damage, and a standing one
        // must be in it and take damage.
        for (BaseController* b : {b1, b2, b3}) {
            EXPECT_EQ(walls->Contains(b->Wall()), !b->IsDestroyed());
            EXPECT_EQ(b->Wall()->canDamageTake, !b->IsDestroyed());
        }
    }
}

TEST_F(BaseTest, LostBase1ReloadsBrokenWithTheNestAtItsWall) {
    SaveData::SetCurrentLevel(3);
    KorvelPrefs::SetBool(Key(BaseType::Base1), true);
    BuildManagers(BaseType::Base1);
    BaseController* b1 = MakeBase(BaseType::Base1, 0.f);
    BuildingStatus* turret = AddBuilding(b1, {0.f, 0.f, 8.f});
    int brokenEvents = 0;
    // Subscribed before the first frame, because the loss is applied within that frame and the
    // event would otherwise be missed.
    engine::Subscription sub = turret->OnDestroyed.Subscribe([&] { ++brokenEvents; });
    MakeBase(BaseType::Base2, -30.f);
    MakeBase(BaseType::Base3, -60.f, true);
    EnemyForest* forest = BuildEnemyForest(*world, {0.f, 0.f, 60.f});
    forest->SetLevelWave(EnemyWave{});
    world->StepFrames(1);

    EXPECT_TRUE(b1->IsDestroyed());
    EXPECT_TRUE(turret->IsDestroyed());
    // Loading a lost base still raises the building's event, and just once.
    EXPECT_EQ(brokenEvents, 1);
    EXPECT_FALSE(turret->regularVisual->activeSelf());
    EXPECT_TRUE(turret->brokenVisual->activeSelf());
    EXPECT_FALSE(b1->Wall()->wallVisual->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(b1->Wall()->repairWallCg->alpha(), 0.f);
    EXPECT_FALSE(b1->Wall()->sensor->enabled());

    // The nest needs time to reach the wall. Only x and z are compared; the height is left open.
    world->StepSeconds(2.2f);
    const glm::vec3 nest = forest->nestRoot->position();
    const glm::vec3 wallAt = b1->Wall()->transform()->position();
    EXPECT_NEAR(nest.z, wallAt.z, 1e-3f);
    EXPECT_NEAR(nest.x, wallAt.x, 1e-3f);
}

TEST_F(BaseTest, WallFallLosesTheBaseAndCollapsesBuildingsInZOrder) {
    BuildManagers();
    BaseController* b1 = MakeBase(BaseType::Base1, 0.f);
    // Depths 0, 5 and 10 give collapse delays of 3, 1.5 and 0 s. The buildings are added back to
    // front, so the order of adding cannot pass for the order of collapse.
    BuildingStatus* back = AddBuilding(b1, {0.f, 0.f, 0.f});
    BuildingStatus* middle = AddBuilding(b1, {3.f, 0.f, 5.f});
    BuildingStatus* front = AddBuilding(b1, {-3.f, 0.f, 10.f});
    MakeBase(BaseType::Base2, -30.f);
    EnemyForest* forest = BuildEnemyForest(*world, {0.f, 0.f, 60.f});
    forest->SetLevelWave(EnemyWave{});
    world->StepFrames(1);
    int broken = 0;
    // Holds the subscriptions beyond the loop that makes them, until the last building has fallen.
    std::vector<engine::Subscription> subs;
    for (BuildingStatus* b : {back, middle, front}) {
        subs.push_back(b->OnDestroyed.Subscribe([&] { ++broken; }));
    }

    // A wall at upgrade level 1 has 80 + 20 = 100 health, so 500 fells it in one blow.
    b1->Wall()->TakeDamage(500.f);
    EXPECT_TRUE(b1->IsDestroyed());
    EXPECT_TRUE(KorvelPrefs::GetBool(Key(BaseType::Base1)));
    EXPECT_FALSE(b1->baseEnterenceSensorBack->enabled());
    EXPECT_FALSE(b1->baseEnterenceSensorForward->enabled());
    // Out of service at once, before anything visibly collapses.
    for (BuildingStatus* b : {back, middle, front}) {
        EXPECT_TRUE(b->IsDestroyed());
        EXPECT_TRUE(b->regularVisual->activeSelf());
    }

    // Each building plays its particles when its delay ends and swaps to the broken visual within
    // the next second or so. The checks sit just after the delays: front at 0.1 and 1.1 s, middle
    // at 1.6 and 2.6 s, back at 3.1 and 4.1 s.
    world->StepSeconds(0.1f);
    EXPECT_TRUE(front->destroyParticle->isPlaying());
    EXPECT_FALSE(middle->destroyParticle->isPlaying());
    world->StepSeconds(1.f);  // 1.1 s
    EXPECT_TRUE(front->brokenVisual->activeSelf());
    EXPECT_FALSE(middle->brokenVisual->activeSelf());
    world->StepSeconds(0.5f);  // 1.6 s
    EXPECT_TRUE(middle->destroyParticle->isPlaying());
    EXPECT_FALSE(back->destroyParticle->isPlaying());
    world->StepSeconds(1.f);  // 2.6 s
    EXPECT_TRUE(middle->brokenVisual->activeSelf());
    EXPECT_FALSE(back->destroyParticle->isPlaying());
    world->StepSeconds(0.5f);  // 3.1 s
    EXPECT_TRUE(back->destroyParticle->isPlaying());
    EXPECT_FALSE(back->brokenVisual->activeSelf());
    world->StepSeconds(1.f);  // 4.1 s
    EXPECT_TRUE(back->brokenVisual->activeSelf());
    EXPECT_FALSE(back->regularVisual->activeSelf());
    EXPECT_EQ(broken, 3);

    EXPECT_NEAR(forest->nestRoot->position().z, b1->Wall()->transform()->position().z, 1e-3f);
}

TEST_F(BaseTest, LastBaseWallFallSpeedsZombiesUpAndKeepsTheBase) {
    BuildManagers(BaseType::Base3);
    BaseController* b3 = MakeBase(BaseType::Base3, 0.f, true);
    BuildingStatus* building = AddBuilding(b3, {0.f, 0.f, 4.f});
    world->StepFrames(1);
    // The last base has nothing behind it to fall back to, and its back sensor is switched off
    // from the first frame.
    EXPECT_FALSE(b3->baseEnterenceSensorBack->gameObject()->activeSelf());

    b3->Wall()->TakeDamage(500.f);
    // Longer than the longest collapse delay of 3 s, so a collapse started by mistake would have
    // shown by now.
    world->StepSeconds(4.f);
    EXPECT_FALSE(b3->IsDestroyed());
    EXPECT_FALSE(building->IsDestroyed());
    EXPECT_TRUE(enemies->IsEnemySpeedIncreaseable());
    EXPECT_FALSE(b3->baseEnterenceSensorForward->enabled());
    // Asks for the key itself, since reading the value could not tell a stored false from nothing
    // stored.
    EXPECT_FALSE(engine::Prefs::HasKey(Key(BaseType::Base3)));
}

TEST_F(BaseTest, LevelCompleteClearsTheLossOfEveryBase) {
    SaveData::SetCurrentLevel(2);
    KorvelPrefs::SetBool(Key(BaseType::Base1), true);
    BuildManagers();
    MakeBase(BaseType::Base1, 0.f);
    MakeBase(BaseType::Base2, -30.f);
    MakeBase(BaseType::Base3, -60.f, true);
    world->StepFrames(1);
    // The event is static and raised directly, so no level has to be played to its end.
    GameManager::OnLevelComplete.Invoke();
    for (BaseType t : {BaseType::Base1, BaseType::Base2, BaseType::Base3}) {
        SCOPED_TRACE(ToString(t));
        // Only Base1 was saved before. The key must now exist for all three, and the fallback of
        // true below makes sure that a real false was written.
        ASSERT_TRUE(engine::Prefs::HasKey(Key(t)));
        EXPECT_FALSE(KorvelPrefs::GetBool(Key(t), true));
    }
}

TEST_F(BaseTest, RegistryAnswersStartAndFallBackBases) {
    BuildManagers(BaseType::Base2);
    BaseController* b1 = MakeBase(BaseType::Base1, 0.f);
    BaseController* b2 = MakeBase(BaseType::Base2, -30.f);
    BaseController* b3 = MakeBase(BaseType::Base3, -60.f, true);
    world->StepFrames(1);
    EXPECT_EQ(bases->GetStartBase(), b2);
    EXPECT_EQ(bases->GetBase(BaseType::Base1), b1);
    // "Previous" means one base further from the forest: Base1 falls back to Base2, Base2 to
    // Base3, and behind Base3 there is none.
    EXPECT_EQ(BaseManager::GetPreviousBase(BaseType::Base1), b2);
    EXPECT_EQ(BaseManager::GetPreviousBase(BaseType::Base2), b3);
    EXPECT_EQ(BaseManager::GetPreviousBase(BaseType::Base3), nullptr);
    EXPECT_EQ(BaseManager::GetPreviousBase(BaseType::None), nullptr);
    // The start base is looked up anew on every call, so changing the field takes effect at once;
    // None gives null.
    bases->startBase = BaseType::None;
    EXPECT_EQ(bases->GetStartBase(), nullptr);
}

TEST_F(BaseTest, CarriersGetTheEmptiestTurretFirstRegisteredOnTies) {
    BuildManagers();
    BaseController* b1 = MakeBase(BaseType::Base1, 0.f);
    EXPECT_EQ(b1->GetTurret(), nullptr);
    // Inactive holders: the turrets only carry their ammunition count here.
    std::vector<BaseTurret*> turrets;
    for (int ammo : {4, 0, 0}) {
        engine::GameObject* go = world->CreateGameObject("Turret");
        go->SetActive(false);
        BaseTurret* t = go->AddComponent<ArrowTurretController>();
        t->AmmoCount = ammo;
        turrets.push_back(t);
        b1->AddTurret(t);
    }
    // Adding a turret twice must not list it twice: the size stays 3.
    b1->AddTurret(turrets[0]);
    EXPECT_EQ(b1->turrets.size(), 3u);
    // Ammunition is 4, 0, 0: the second and third tie and the one registered first wins. With 4,
    // 7, 0 the third is the emptiest.
    EXPECT_EQ(b1->GetTurret(), turrets[1]);
    turrets[1]->AmmoCount = 7;
    EXPECT_EQ(b1->GetTurret(), turrets[2]);
}

TEST_F(BaseTest, ZombieSearchSeesEnemiesInTheYardEveryInterval) {
    BuildManagers();
    BaseController* b1 = MakeBase(BaseType::Base1, 0.f);
    world->StepFrames(1);
    engine::GameObject* zombie = world->CreateGameObject("Zombie");
    zombie->SetLayer(kEnemyLayer);
    zombie->transform()->SetPosition({2.f, 0.f, 3.f});
    zombie->AddComponent<engine::BoxCollider>();
    // The search runs at intervals and its answer is kept in between, so the test waits past one
    // interval after each move of the zombie.
    world->StepSeconds(0.6f);
    EXPECT_TRUE(b1->IsAnyEnemyInside());
    zombie->transform()->SetPosition({2.f, 0.f, 40.f});
    world->StepSeconds(0.6f);
    EXPECT_FALSE(b1->IsAnyEnemyInside());
}

TEST_F(BaseTest, BuildingSwitchesAtOnceWhenInstantOrInactiveAndANewSwitchReplacesAnOld) {
    BuildManagers();
    BaseController* b1 = MakeBase(BaseType::Base1, 0.f);
    BuildingStatus* building = AddBuilding(b1, {0.f, 0.f, 4.f});
    world->StepFrames(1);

    building->Destroy(0.f, true);
    EXPECT_TRUE(building->brokenVisual->activeSelf());
    building->Repair(0.f, true);
    EXPECT_TRUE(building->regularVisual->activeSelf());

    // A delayed destroy overtaken by a repair must not collapse the building later.
    building->Destroy(2.f, false);
    // The repair comes at 0.5 s and the old destroy was due at 2 s; the 4 s that follow run well
    // past that moment.
    world->StepSeconds(0.5f);
    building->Repair(0.f, false);
    world->StepSeconds(4.f);
    EXPECT_FALSE(building->IsDestroyed());
    EXPECT_TRUE(building->regularVisual->activeSelf());
    EXPECT_FALSE(building->brokenVisual->activeSelf());

    // An inactive building cannot wait out a delay, so the 3 s are skipped and the broken visual
    // is there without a step.
    building->gameObject()->SetActive(false);
    building->Destroy(3.f, false);
    EXPECT_TRUE(building->brokenVisual->activeSelf());
}

TEST_F(BaseTest, RepairBringsALostBaseBack) {
    BuildManagers();
    BaseController* b1 = MakeBase(BaseType::Base1, 0.f);
    BuildingStatus* building = AddBuilding(b1, {0.f, 0.f, 4.f});
    world->StepFrames(1);
    b1->Wall()->TakeDamage(500.f);
    // Covers the longest delay of 3 s and the collapse after it, so the repair starts from a
    // finished ruin.
    world->StepSeconds(5.f);
    ASSERT_TRUE(building->brokenVisual->activeSelf());

    b1->Repair();
    world->StepSeconds(2.f);
    EXPECT_FALSE(b1->IsDestroyed());
    EXPECT_TRUE(building->regularVisual->activeSelf());
    EXPECT_TRUE(b1->Wall()->wallVisual->gameObject()->activeSelf());
    // Repair brings back full health, 100 at upgrade level 1, not just a standing wall.
    EXPECT_FLOAT_EQ(b1->Wall()->currHealth, 100.f);
}

TEST_F(BaseTest, DoorOpensDownAndClosesUp) {
    BuildManagers();
    DoorController* door = BuildDoorTemplate(nullptr, {0.f, 0.f, -10.f});
    world->StepFrames(1);

    door->Open();
    EXPECT_TRUE(door->isOpening);
    // The collider stays on while the door is still moving and goes off only once it is down.
    // Closing is the reverse: it is solid again at once, before the door has risen.
    EXPECT_TRUE(door->physicsCollider->enabled());
    world->StepSeconds(0.3f);
    EXPECT_FALSE(door->isOpening);
    EXPECT_NEAR(door->visual->localPosition().y, DoorController::OpenHeight, 1e-4f);
    EXPECT_FALSE(door->physicsCollider->enabled());
    door->Open();  // asked again every step while the player stands in the trigger
    world->StepSeconds(0.3f);
    EXPECT_NEAR(door->visual->localPosition().y, DoorController::OpenHeight, 1e-4f);

    door->Close();
    EXPECT_TRUE(door->physicsCollider->enabled());
    EXPECT_TRUE(door->isClosing);
    world->StepSeconds(0.3f);
    EXPECT_FALSE(door->isClosing);
    EXPECT_NEAR(door->visual->localPosition().y, 0.f, 1e-4f);
}

}  // namespace
