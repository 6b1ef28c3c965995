/*
 * Drives the player through injected touches, collisions, factory pickups and damage, then reads
 * back its state, velocity, pile and parent. A test builds the scene first and then alternates
 * input with world steps, because the effects appear only once frames have run. Cases in a loop
 * share one scene, so each must end with the finger lifted and the player ready for the next. The
 * tests with bases put three of them into the world before the player, whose starting base depends
 * on the saved losses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "CharacterFixture.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "characters/AmmoBoxStackItem.h"
#include "characters/CharacterPilot.h"
#include "characters/input/InputManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"
#include "turrets/BaseTurret.h"
#include "turrets/TurretBuilders.h"

using States = CharacterHandler::States;

namespace {

// Where the finger lands; pushes and drags are given as offsets from here.
constexpr glm::vec2 kThumb{300.f, 600.f};

// Centred at a height of 1 m, the block spans 0 to 2 m. It reaches 2 m to each side, so a player
// starting at its centre is still inside after a few frames of running.
engine::GameObject* EnemyBlock(engine::World& world, glm::vec3 at) {
    engine::GameObject* go = world.CreateGameObject("Zombie");
    go->SetTag("Enemy");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize({4.f, 2.f, 4.f});
    return go;
}

// Leaves out y, so vertical motion does not disturb the speed checks.
float HorizontalSpeed(glm::vec3 v) {
    return glm::length(glm::vec2(v.x, v.z));
}

}  // namespace

TEST_F(CharacterTest, JoystickRunsAtUpgradeSpeedWithUpAsWorldForward) {
    BuildScene();
    struct Case {
        glm::vec2 push;  // pixels from the thumb
        glm::vec3 velocity;
    };
    // Each part of a diagonal run at speed 8: 8 / 1.414 is about 5.657, and two such parts combine
    // to a length of 8 again.
    const float d = 8.f / std::sqrt(2.f);
    const Case cases[] = {
        {{0.f, 40.f}, {0.f, 0.f, 8.f}},
        {{40.f, 0.f}, {8.f, 0.f, 0.f}},
        {{0.f, -20.f}, {0.f, 0.f, -8.f}},  // a half push still runs at full speed
        {{-30.f, -30.f}, {-d, 0.f, -d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.push.x) + ", " + std::to_string(c.push.y));
        Down(kThumb);
        Move(kThumb + c.push);
        world.StepFrames(3);
        EXPECT_EQ(player->RunningState(), States::Run);
        const glm::vec3 v = Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
        const glm::vec3 before = Position();
        // Checks the distance really covered as well as the velocity: at 8 m/s, half a second
        // gives 4 m, within 0.1 m.
        world.StepSeconds(0.5f);
        const glm::vec3 moved = Position() - before;
        EXPECT_NEAR(moved.x, c.velocity.x * 0.5f, 0.1f);
        EXPECT_NEAR(moved.z, c.velocity.z * 0.5f, 0.1f);
        // The body turns to look along its way.
        const glm::vec3 facing = player->rotationRoot->forward();
        // A dot product of 0.99 allows about 8 degrees between the facing and the way of running.
        EXPECT_GT(glm::dot(facing, glm::normalize(c.velocity)), 0.99f);
        // Lifting the finger brings the player back to Idle, so the next case starts from rest.
        Up(kThumb + c.push);
        world.StepFrames(2);
        EXPECT_EQ(player->RunningState(), States::Idle);
        EXPECT_NEAR(HorizontalSpeed(Velocity()), 0.f, 1e-4f);
    }
}

TEST_F(CharacterTest, ZombieContactSlowsForOneSecondOfRunningAfterTheLastTouch) {
    BuildScene();
    engine::GameObject* zombie = EnemyBlock(world, {0.f, 1.f, 0.f});
    Down(kThumb);
    Move(kThumb + glm::vec2(40.f, 0.f));
    world.StepFrames(4);
    EXPECT_TRUE(player->isPlayerTouchedEnemy);
    EXPECT_NEAR(HorizontalSpeed(Velocity()), 3.f, 1e-3f) << "8 - 5";
    // With the block gone no new contact can refresh the slowdown, so the time from here on is
    // measured from the last touch.
    world.Destroy(zombie);
    world.StepFrames(1);

    // The timer only runs while running: a rest in Idle keeps the damping.
    Up(kThumb);
    // Twice the length of the slowdown, so a timer that also ran in Idle would have cleared the
    // flag by now.
    world.StepSeconds(2.f);
    EXPECT_TRUE(player->isPlayerTouchedEnemy);
    Down(kThumb);
    Move(kThumb + glm::vec2(40.f, 0.f));
    // 0.7 s of running is still short of the one second; the further 0.4 s below brings it to 1.1
    // s and restores full speed.
    world.StepSeconds(0.7f);
    EXPECT_NEAR(HorizontalSpeed(Velocity()), 3.f, 1e-3f);
    world.StepSeconds(0.4f);
    EXPECT_FALSE(player->isPlayerTouchedEnemy);
    EXPECT_NEAR(HorizontalSpeed(Velocity()), 8.f, 1e-3f);
    Up(kThumb);
}

TEST_F(CharacterTest, FactoryHandsABoxEachIntervalUpToTheTruncatedCapacity) {
    // 4.9 tells truncation from rounding: rounding would allow a fifth box.
    BuildScene(4.9);
    EXPECT_EQ(player->stackLimit(), 4);
    // The factory's loading area lies 1.8 m in front of it: right on the player.
    BuildAmmoFactory(world, StackType::Arrow, {0.f, 0.f, 1.8f});
    // The calls add up, since each one steps the same world further. The counts are read at 0.1,
    // 0.4, 0.6, 1.1 and 1.6 s, which fits one box at once and another every half second; the last
    // read at 3.6 s shows the limit holding.
    auto countAfter = [&](float seconds) {
        world.StepSeconds(seconds);
        return Pile().GetStackCount();
    };
    EXPECT_EQ(countAfter(0.1f), 1) << "the counter starts full: the first box comes at once";
    EXPECT_EQ(countAfter(0.3f), 1);
    EXPECT_EQ(countAfter(0.2f), 2);
    EXPECT_EQ(countAfter(0.5f), 3);
    EXPECT_EQ(countAfter(0.5f), 4);
    EXPECT_EQ(countAfter(2.0f), 4) << "4.9 carries 4";
    EXPECT_EQ(Pile().StackType(), StackType::Arrow);
    EXPECT_EQ(player->currentStackType, StackType::Arrow);

    // The boxes land on the slots of the pile.
    world.StepSeconds(0.6f);
    for (int i = 0; i < 4; ++i) {
        BaseStackItem* box = Pile().stackItems[static_cast<std::size_t>(i)].get();
        ASSERT_NE(box, nullptr);
        // The slots are local to the base point, so the positions below can be compared only if
        // the box hangs under it.
        EXPECT_EQ(box->transform()->parent(), Pile().stackBasePoint.get());
        const glm::vec3 want = Pile().CalculateLocalPositionOfIndex(i);
        EXPECT_LT(glm::distance(box->transform()->localPosition(), want), 1e-3f) << i;
    }
}

TEST_F(CharacterTest, FactoryOfNoKindHandsOutNothingAndAStackIntervalSetsTheRate) {
    BuildScene(10.0);
    // Set on the player, not on the factory: the one who collects decides the rate.
    player->stackTimeInterval = 0.2f;
    AmmoFactory* none = BuildAmmoFactory(world, StackType::None, {0.f, 0.f, 1.8f});
    world.StepSeconds(0.5f);
    EXPECT_EQ(Pile().GetStackCount(), 0);
    // The kind changes while the player already stands in the loading area, so boxes must start
    // coming without leaving and entering again.
    none->stackType = StackType::Laser;
    // The extra hundredth keeps the fifth box from hanging on frame rounding right at the one
    // second mark.
    world.StepSeconds(1.01f);
    // The counter kept running meanwhile; 1 s at 0.2 s gives five boxes.
    EXPECT_EQ(Pile().GetStackCount(), 5);
    EXPECT_EQ(Pile().StackType(), StackType::Laser);
}

TEST_F(CharacterTest, DismountNeedsAStraightSwipeDown) {
    BuildScene();
    BaseTurret* turret = BuildTurret(world, TurretKind::Bullet, nullptr, {6.f, 0.f, 10.f});
    // The inverse of centimetres per pixel, so that drags written in centimetres can be injected
    // as pixels. At 0.01 cm per pixel, a drag of 1.3 cm becomes 130 pixels.
    const float pxPerCm = 1.f / InputManager::ScreenToCm();
    struct Case {
        glm::vec2 dragCm;
        bool dismounts;
    };
    // A drop of 1.1 cm is too short while 1.3 cm is enough. Sideways, 0.6 cm on a drop of 1.3 cm
    // is too slanted in either direction, but 0.3 cm passes, and so does 0.45 cm on the longer
    // drop of 2 cm.
    const Case cases[] = {
        {{0.6f, -1.3f}, false}, {{-0.6f, -1.3f}, false}, {{0.f, -1.1f}, false},
        {{0.3f, -1.3f}, true},  {{-0.45f, -2.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dragCm.x) + ", " + std::to_string(c.dragCm.y));
        player->OnTurretBoard(turret);
        // Half a second lets the mount animation finish, which the assertions below confirm before
        // the swipe starts.
        world.StepSeconds(0.5f);
        ASSERT_EQ(player->RunningState(), States::UseGun);
        ASSERT_FALSE(player->isPlayerMountAnimation);
        EXPECT_EQ(player->transform()->parent(), turret->Shaft.get());
        // While mounted the body is kinematic and carried by the turret's shaft; dismounting must
        // undo both, as checked further down.
        EXPECT_TRUE(player->rigidbody->isKinematic());

        Down(kThumb);
        Move(kThumb + c.dragCm * pxPerCm);
        world.StepFrames(2);
        // Lifted at the point the drag reached, so the release adds no movement of its own.
        Up(kThumb + c.dragCm * pxPerCm);
        world.StepSeconds(0.5f);
        if (c.dismounts) {
            EXPECT_NE(player->RunningState(), States::UseGun);
            EXPECT_EQ(player->transform()->parent(), nullptr);
            EXPECT_FALSE(player->rigidbody->isKinematic());
            EXPECT_FALSE(player->controlledTurret);
        } else {
            EXPECT_EQ(player->RunningState(), States::UseGun);
            // Leave the turret for the next case.
            Down(kThumb);
            Move(kThumb + glm::vec2(0.f, -2.f) * pxPerCm);
            Up(kThumb);
            world.StepSeconds(0.5f);
            // The loop boards again at once, which needs a player who has left the turret; going
            // on from UseGun would blur the next case.
            ASSERT_NE(player->RunningState(), States::UseGun);
        }
    }
}

TEST_F(CharacterTest, DeathEndsTheGameOnceAfterThreeTenthsOfASecond) {
    BuildScene();
    int gameOvers = 0;
    // Declared after the counter, so the subscription is destroyed before the variable its handler
    // refers to.
    engine::Subscription sub = GameManager::OnGameOver.Subscribe([&] { ++gameOvers; });
    player->TakeDamage();
    world.StepFrames(1);
    // A second hit during the dying state must neither restart the delay nor end the game a second
    // time.
    player->TakeDamage();  // the rest of the crowd hits too
    EXPECT_EQ(player->RunningState(), States::Die);
    EXPECT_TRUE(player->rigidbody->isKinematic());
    // One frame and 0.2 s are short of the 0.3 s delay; another 0.15 s takes the total to about
    // 0.37 s, past it.
    world.StepSeconds(0.2f);
    EXPECT_EQ(gameOvers, 0);
    world.StepSeconds(0.15f);
    EXPECT_EQ(gameOvers, 1);
    // A further second shows that the event is not raised again.
    world.StepSeconds(1.f);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(GameManager::CurrentState(), GameStates::GameOver);
}

TEST_F(CharacterTest, AfterTheNukeIsPaidZombiesCannotKill) {
    BuildScene();
    int gameOvers = 0;
    engine::Subscription sub = GameManager::OnGameOver.Subscribe([&] { ++gameOvers; });
    // Must come before the damage, since it is this flag that makes the hit count for nothing.
    player->SetNukeTriggered();
    player->TakeDamage();
    world.StepSeconds(1.f);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_EQ(player->RunningState(), States::Idle);
    // Nor does the joystick move the player any more.
    Down(kThumb);
    Move(kThumb + glm::vec2(0.f, 40.f));
    world.StepFrames(3);
    EXPECT_EQ(player->RunningState(), States::Idle);
    Up(kThumb);
}

TEST_F(CharacterTest, WinStartsOnceWhileTheLevelIsComplete) {
    BuildScene();
    GameManager::SetCurrentState(GameStates::LevelCompleted);
    // Several frames pass in the completed state, and the player must still be in Win after them,
    // not fall back to Idle.
    world.StepFrames(3);
    EXPECT_EQ(player->RunningState(), States::Win);
    EXPECT_EQ(player->CurrentState(), States::Win);
    EXPECT_TRUE(player->rigidbody->isKinematic());
}

// --- bases ---------------------------------------------------------------------------------------

class CharacterBaseTest : public CharacterTest {
protected:
    // Three bases 30 m apart, Base1 at the origin, then the player.
    void BuildWithBases(double capacity = 10.0) {
        world.BeginActivationBatch();
        BuildBaseManager(nullptr, BaseType::Base1);
        for (int i = 0; i < 3; ++i) {
            BaseSettings s;
            // Index 0 has to give Base1, so this relies on the three bases having the values 1 to
            // 3 in order.
            s.baseType = static_cast<BaseType>(i + 1);
            s.isLastBase = i == 2;
            // The bases lie along negative z at 0, -30 and -60, far enough apart that a teleport
            // to one leaves the others well away.
            s.position = {0.f, 0.f, -30.f * static_cast<float>(i)};
            bases[i] = BuildBaseTemplate(nullptr, s);
        }
        world.EndActivationBatch();
        // The player comes last because it takes its starting base from those already in the
        // world.
        BuildScene(capacity);
    }
    // Moves the player directly and then steps 0.1 s, so that the change of base is noticed before
    // the caller checks it.
    void Teleport(glm::vec3 p) {
        player->transform()->SetPosition(p);
        world.StepSeconds(0.1f);
    }
    BaseController* bases[3] = {};
};

// Which bases are saved as lost, and the base where the player should then start.
struct StartCase {
    bool base1Lost, base2Lost;
    BaseType start;
};

class StartBaseTest : public CharacterBaseTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartBaseTest, StartBaseFollowsTheSavedLosses) {
    const StartCase c = GetParam();
    // Both keys are written before anything is built, because the starting base is chosen while
    // the scene comes up.
    KorvelPrefs::SetBool(SaveKeys::IsBaseDestroyed("Base1"), c.base1Lost);
    KorvelPrefs::SetBool(SaveKeys::IsBaseDestroyed("Base2"), c.base2Lost);
    BuildWithBases();
    ASSERT_NE(player->CurrentBase(), nullptr);
    EXPECT_EQ(player->CurrentBase()->baseType, c.start);
    // Only x and z are compared below, so the height of the start point does not matter.
    const glm::vec3 start = player->CurrentBase()->playerStartPoint->position();
    EXPECT_LT(glm::distance(glm::vec2(Position().x, Position().z), glm::vec2(start.x, start.z)),
              0.01f);
}

// The losses are read in order: the player starts at the first base that still stands, so a lost
// Base2 matters only once Base1 is lost too.
INSTANTIATE_TEST_SUITE_P(SavedKeys, StartBaseTest,
                         ::testing::Values(StartCase{false, false, BaseType::Base1},
                                           StartCase{true, false, BaseType::Base2},
                                           StartCase{true, true, BaseType::Base3},
                                           // the second key alone is ignored
                                           StartCase{false, true, BaseType::Base1}));

TEST_F(CharacterBaseTest, AnotherBaseDropsAmmunitionButKeepsResources) {
    BuildWithBases();
    ASSERT_EQ(player->CurrentBase(), bases[0]);
    // Puts n boxes from the pool straight onto the player's pile, without a factory, and then sets
    // the player's current type to match by hand.
    auto give = [&](StackType type, int n) {
        for (int i = 0; i < n; ++i) {
            player->AddStack(ObjectPooler::GetPooledObject<AmmoBoxStackItem>(AmmoBoxPoolKey(type)),
                             type);
        }
        player->currentStackType = type;
    };
    give(StackType::Arrow, 3);
    ASSERT_EQ(Pile().GetStackCount(), 3);
    Teleport(bases[1]->transform()->position());
    EXPECT_EQ(player->CurrentBase(), bases[1]);
    EXPECT_EQ(Pile().GetStackCount(), 0) << "arrow boxes stay behind";

    // The pile was emptied by the first move, so the two resources are the only items that the
    // second move can keep or drop.
    give(StackType::Resource, 2);
    Teleport(bases[2]->transform()->position());
    EXPECT_EQ(player->CurrentBase(), bases[2]);
    EXPECT_EQ(Pile().GetStackCount(), 2) << "resources travel";
}

TEST_F(CharacterTest, PilotWalksThePlayerToAPointThroughTheJoystick) {
    BuildScene();
    const glm::vec3 goal{3.f, 0.f, 5.f};
    EXPECT_TRUE(PilotWalkTo(world, player, goal, 5.f));
    EXPECT_LT(glm::distance(glm::vec2(Position().x, Position().z), glm::vec2(goal.x, goal.z)),
              0.5f);
    // Two frames let the release take effect before the state is read.
    world.StepFrames(2);
    EXPECT_EQ(player->RunningState(), States::Idle) << "the finger is lifted at the end";
}
