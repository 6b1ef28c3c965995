// War drones end to end in the first level, through the headless runner: a player with coins
// buys a drone on Base1's pad with the joystick, the drone parks over the safe yard, follows
// the player once the drones are told the base is no longer safe, and shoots the first
// wave's zombies as they come within reach; after a restart of the level the drone is given
// back without being paid again.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "characters/CharacterWarDronePositioning.h"
#include "drones/DroneBullet.h"
#include "drones/WarDrone.h"
#include "drones/WarDroneBase.h"
#include "economy/CurrencyManager.h"
#include "enemies/EnemyController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "game/text/GameTexts.h"

namespace {

// The test plays one headless run and steers it from a hook called after each frame. The hook is a
// state machine: it looks up the player, the first base and its pad afresh, then acts on the
// current step and moves on once the game shows the expected result. What it sees goes into locals
// captured by reference, and the checks after the run read them. A step that stalls leaves its
// time at -1, so the checks fail at the first milestone missed.
struct WarDroneE2E : e2e::Fixture {};

WarDroneBase* WarDroneE2EPad(BaseController* base) {
    return base ? base->gameObject()->GetComponentInChildren<WarDroneBase>(true) : nullptr;
}

}  // namespace

TEST_F(WarDroneE2E, APlayerBuysADroneThatParksFollowsShootsZombiesAndComesBackAfterARestart) {
    // Steps run in this order, and the one shortcut is from Parking to Done on a timeout. The
    // failure messages print the step as a number, so 2 means the run ended while still paying.
    enum class Step {
        WaitForPlay,
        ToPad,
        Paying,
        Parking,
        ToWall,
        Battle,
        EndGame,
        Continue,
        Replay,
        Done
    };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    // Zero means not recorded yet. The id is compared later to notice that the level has been
    // loaded again.
    uint64_t firstLevel = 0;
    double coinsBefore = 0, coinsAfterBuying = -1, replayCoins = -1, replayCoinsLater = -1;
    float droneCost = -1;
    // Times in run seconds, with -1 for "has not happened". The tests for a negative value below
    // make sure the first occurrence is the one kept.
    double boughtAt = -1, parkedAt = -1, followingAt = -1, firstKillAt = -1, playAgainAt = -1;
    double givenBackAt = -1, lastTap = -1;
    float parkGap = 1e9f, followGap = 1e9f;
    bool padClosedAfterBuying = false, replayPadClosed = false, replayDroneFollowsSlot = false;
    int bulletsHit = 0, zombiesKilled = 0, replayDrones = -1;
    // A hit bullet or a dying zombie can stay in that state for many frames; these sets keep it
    // from being counted again in each.
    std::set<const DroneBullet*> hitSeen;
    std::set<uint64_t> dead;
    glm::vec3 wallSpot{0.f};

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        CharacterHandler* player = e2e::Player();
        BaseController* base1 = e2e::Base1();
        WarDroneBase* pad = WarDroneE2EPad(base1);
        // Returning true keeps the run going, so frames in which any of the three does not exist
        // are passed over.
        if (!player || !base1 || !pad) return true;
        Level* level = LevelManager::Instance()->loadedLevel();
        if (firstLevel == 0) firstLevel = level->GetInstanceID();
        app::ScriptInput script = app::EngineScriptInput(world);
        const double now = e2e::Now();
        // Null until the purchase. Paying does not move on before it is set, which the later steps
        // rely on when they use it unchecked.
        WarDrone* drone = player->warDrones.empty() ? nullptr : player->warDrones[0].get();

        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                // The coins go in before the balance is read, so the later difference is the
                // drone's price alone: from 0 coins, coinsBefore is 1000, and a price of 300 must
                // leave 700.
                CurrencyManager::CurrencyAdd(1000, CurrencyType::Coin);
                coinsBefore = CurrencyManager::GetAmount(CurrencyType::Coin);
                droneCost = pad->droneCost;
                pilot = CharacterPilot::Attach(world, player);
                pilot->WalkTo(pad->transform()->position());
                step = Step::ToPad;
                break;
            case Step::ToPad:
                if (pilot->HasArrived()) {
                    pilot->Stop();  // the finger off the glass: the pad takes the coins
                    step = Step::Paying;
                }
                break;
            case Step::Paying:
                if (drone) {
                    boughtAt = now;
                    // Closed: no more payments, and the price gone (the player still on
                    // the pad reads "sold" in its place).
                    padClosedAfterBuying =
                        !pad->collider->enabled() &&
                        (!pad->canvas->gameObject()->activeInHierarchy() ||
                         pad->remainingCoinText->text() == GameTexts::Get(CoinPayArea::SoldText));
                    step = Step::Parking;
                }
                break;
            case Step::Parking: {
                // In a safe yard the drone parks on the base's first park point.
                engine::Transform* park = base1->droneParkPoints[0].get();
                parkGap = glm::distance(drone->transform()->position(), park->position());
                if (parkGap < 0.1f) {
                    parkedAt = now;
                    // Read at parking, not at purchase, so a payment taken in between would show
                    // up too.
                    coinsAfterBuying = CurrencyManager::GetAmount(CurrencyType::Coin);
                    wallSpot = base1->Wall()->transform()->position() + glm::vec3(0.f, 0.f, -3.f);
                    pilot->WalkTo(wallSpot);
                    step = Step::ToWall;
                } else if (now > boughtAt + 10.0) {
                    // Ten seconds without parking end the run early. parkedAt stays -1 and the
                    // failure message gives the last gap measured.
                    step = Step::Done;
                }
                break;
            }
            case Step::ToWall:
                if (pilot->HasArrived()) {
                    pilot->Stop();
                    // What the player does when its base stops being safe (the wall falls, it
                    // heads into the forest): the drones leave their park points and follow.
                    player->UpdateDronePositioning(true);
                    script.tap("WaveButton");
                    step = Step::Battle;
                }
                break;
            case Step::Battle: {
                engine::Transform* slot = player->dronePositioning->GetDronePosition(0);
                // Being near the slot is not enough: the drone must have it as target and have let
                // go of its park point.
                if (followingAt < 0 && drone->FollowTarget() == slot && !drone->ParkTarget()) {
                    followGap = glm::distance(drone->transform()->position(), slot->position());
                    if (followGap < 0.2f) followingAt = now;
                }
                // A bullet back in flight is taken out of the set, so one that is fired again
                // counts again: hit, still hit, flying, hit gives 2.
                for (DroneBullet* b : world.FindObjectsOfType<DroneBullet>()) {
                    if (b->IsActive() && b->HasHit() && hitSeen.insert(b).second) ++bulletsHit;
                    if (b->IsActive() && !b->HasHit()) hitSeen.erase(b);
                }
                for (EnemyController* z : world.FindObjectsOfType<EnemyController>()) {
                    if (z->CurrentState() == EnemyController::States::Die &&
                        dead.insert(z->GetInstanceID()).second) {
                        ++zombiesKilled;
                        if (firstKillAt < 0) firstKillAt = now;
                    }
                }
                // Too few kills by 90 s do not stop the test here; that leaves 50 of the 140 s to
                // check the restart as well.
                if (zombiesKilled >= 3 || now > 90.0) {
                    script.key("O", true);  // the developers' key ends the game
                    step = Step::EndGame;
                }
                break;
            }
            case Step::EndGame:
                // Released on the next frame, so the key is down for one.
                script.key("O", false);
                step = Step::Continue;
                break;
            case Step::Continue:
                if (level->GetInstanceID() != firstLevel) {
                    step = Step::Replay;
                } else if (GameManager::CurrentState() == GameStates::GameOver &&
                           now > lastTap + 0.5) {
                    // Taps repeat at most every half second until the state changes. The time is
                    // shared with the next step, so the start tap also keeps its distance from the
                    // last one here.
                    lastTap = now;
                    script.tap("TapToContinue");
                }
                break;
            case Step::Replay:
                if (GameManager::CurrentState() == GameStates::MainMenu && now > lastTap + 0.5) {
                    lastTap = now;
                    replayPadClosed =
                        !pad->collider->enabled() && !pad->canvas->gameObject()->activeSelf();
                    EXPECT_TRUE(player->warDrones.empty()) << "no drone before play begins";
                    script.tap("StartButton");
                }
                if (GameManager::CurrentState() == GameStates::Gameplay) {
                    if (playAgainAt < 0) {
                        playAgainAt = now;
                        // The balance as play resumes, compared with the one 3 s later, so a late
                        // charge or a second drone has time to appear.
                        replayCoins = CurrencyManager::GetAmount(CurrencyType::Coin);
                    }
                    if (drone && givenBackAt < 0) {
                        givenBackAt = now;
                        replayDroneFollowsSlot =
                            drone->FollowTarget() == player->dronePositioning->GetDronePosition(0);
                    }
                    if (now > playAgainAt + 3.0) {
                        replayDrones = static_cast<int>(player->warDrones.size());
                        replayCoinsLater = CurrencyManager::GetAmount(CurrencyType::Coin);
                        step = Step::Done;
                    }
                }
                break;
            case Step::Done:
                // Ends the run before its time limit.
                return false;
        }
        return true;
    };

    app::RunOptions o = OptionsPastTutorial(140.0, e2e::kTapStart);
    o.dev = true;  // the O key
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    // The milestones are ASSERTs because later checks compare against their times and mean nothing
    // without them.
    ASSERT_GT(boughtAt, 0.0) << "the drone was never bought; step " << static_cast<int>(step);
    EXPECT_GT(droneCost, 0.f);
    EXPECT_TRUE(padClosedAfterBuying);
    ASSERT_GT(parkedAt, boughtAt) << "the drone never parked; " << parkGap << " to go";
    EXPECT_DOUBLE_EQ(coinsAfterBuying, coinsBefore - droneCost);
    ASSERT_GT(followingAt, parkedAt)
        << "the drone never reached its slot; " << followGap << " to go";
    EXPECT_GT(bulletsHit, 0) << "no drone bullet struck a zombie";
    EXPECT_GE(zombiesKilled, 3) << "the drone shot too few of the first wave's zombies";
    // Played again: the drone comes back as play begins, and costs nothing.
    EXPECT_TRUE(replayPadClosed);
    ASSERT_GT(givenBackAt, 0.0) << "the drone was not given back; step " << static_cast<int>(step);
    // At 60 frames a second, 0.2 s is about 12 frames. The difference cannot be negative, as
    // playAgainAt is set first.
    EXPECT_LT(givenBackAt - playAgainAt, 0.2);
    EXPECT_TRUE(replayDroneFollowsSlot);
    EXPECT_EQ(replayDrones, 1);
    EXPECT_DOUBLE_EQ(replayCoinsLater, replayCoins);
}
