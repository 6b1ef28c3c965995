// Battles in the real levels, end to end through the headless runner: the scenes as the game
// builds them from data/, scripted taps and keys, and the pilot's joystick touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "bases/WallController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "turrets/BaseTurret.h"

namespace {

struct LevelE2E : e2e::Fixture {};

}  // namespace

// A player who never moves: the first wave beats Base1's wall down; the base is lost, its
// buildings collapse from the forest side back, the zombies die a second after the fall, the
// nest moves up to the fallen wall and the player runs back into Base2. Played again, the
// level starts in Base2 with Base1 in ruins.
TEST_F(LevelE2E, AnIdlePlayerLosesBase1AndTheReplayStartsInBase2) {
    struct Collapse {
        float z;
        double at;
    };
    std::map<const BuildingStatus*, Collapse> collapsed;
    double wallFellAt = -1, zombiesGoneAt = -1, inBase2At = -1;
    int zombiesAtFall = 0, buildings = 0;
    glm::vec3 nestAfter{0.f}, fallenWall{0.f};
    bool restartChecked = false, restartInBase2 = false, restartBase1Broken = false;
    bool restartBase1BuildingsBroken = true;
    float restartDistanceToStart = 1e9f;
    uint64_t firstLevel = 0;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        Level* level = e2e::LoadedLevel();
        if (!level) return true;
        if (firstLevel == 0) firstLevel = level->GetInstanceID();
        if (level->GetInstanceID() != firstLevel) {
            // The replay: wait for the session to settle in its first frames.
            BaseController* b1 = e2e::BaseOf(level, BaseType::Base1);
            BaseController* b2 = e2e::BaseOf(level, BaseType::Base2);
            CharacterHandler* p = e2e::Player();
            if (!restartChecked && b1 && b2 && p &&
                GameManager::CurrentState() == GameStates::MainMenu) {
                restartChecked = true;
                restartInBase2 = p->CurrentBase() == b2;
                restartBase1Broken = b1->IsDestroyed();
                for (const auto& b : b1->allBuildings) {
                    if (b && (!b->IsDestroyed() || !b->brokenVisual->activeSelf())) {
                        restartBase1BuildingsBroken = false;
                    }
                }
                restartDistanceToStart =
                    glm::distance(p->transform()->position(), b2->PlayerStartPoint()->position());
            }
            return true;
        }
        BaseController* b1 = e2e::BaseOf(level, BaseType::Base1);
        BaseController* b2 = e2e::BaseOf(level, BaseType::Base2);
        if (!b1 || !b2) return true;
        buildings = static_cast<int>(b1->allBuildings.size());
        if (wallFellAt < 0 && b1->IsDestroyed()) {
            wallFellAt = e2e::Now();
            zombiesAtFall = e2e::AliveZombies();
            fallenWall = b1->Wall()->transform()->position();
        }
        if (wallFellAt < 0) return true;
        for (const auto& b : b1->allBuildings) {
            if (b && b->brokenVisual->activeSelf() && !collapsed.count(b.get())) {
                collapsed[b.get()] = {b->transform()->position().z, e2e::Now()};
            }
        }
        if (zombiesGoneAt < 0 && e2e::AliveZombies() == 0) zombiesGoneAt = e2e::Now();
        if (e2e::Now() > wallFellAt + 3.0) {
            EnemyForest* forest = level->gameObject()->GetComponentInChildren<EnemyForest>(true);
            if (forest) nestAfter = forest->nestRoot->position();
        }
        CharacterHandler* p = e2e::Player();
        if (inBase2At < 0 && p && p->CurrentBase() == b2 &&
            p->RunningState() != CharacterHandler::States::RunAway) {
            inBase2At = e2e::Now();
        }
        return true;
    };
    // Start, call the first wave, then stand still. Once back in Base2 the game is ended with
    // the developers' key and continued, which plays the level again.
    app::RunOptions o = OptionsPastTutorial(75.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                      {"at": 5.5, "tap": "WaveButton"},
                                                      {"at": 60.0, "key": "O"},
                                                      {"at": 61.0, "tap": "TapToContinue"}])");
    o.dev = true;  // the O key
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    ASSERT_GT(wallFellAt, 5.5) << "Base1's wall never fell";
    EXPECT_GT(zombiesAtFall, 0);
    // Every zombie on the field dies a second after the fall.
    ASSERT_GT(zombiesGoneAt, 0.0);
    EXPECT_NEAR(zombiesGoneAt - wallFellAt, 1.0, 0.1);
    // Every building collapses, the ones nearer the forest first.
    EXPECT_GE(buildings, 3);
    ASSERT_EQ(static_cast<int>(collapsed.size()), buildings);
    std::vector<Collapse> order;
    for (const auto& [b, c] : collapsed) order.push_back(c);
    std::sort(order.begin(), order.end(),
              [](const Collapse& a, const Collapse& b) { return a.at < b.at; });
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_GE(order[i - 1].z, order[i].z - 1e-3f) << "collapse " << i << " out of z order";
    }
    EXPECT_GT(order.front().z, order.back().z) << "the buildings should stand at different depths";
    // The nest stands at the fallen wall.
    EXPECT_NEAR(nestAfter.z, fallenWall.z, 1e-3f);
    EXPECT_NEAR(nestAfter.x, fallenWall.x, 1e-3f);
    // The player ran back into Base2.
    ASSERT_GT(inBase2At, wallFellAt) << "the player never reached Base2";
    EXPECT_LT(inBase2At, 60.0);
    // Played again: the session starts in Base2, Base1 stays lost.
    ASSERT_TRUE(restartChecked) << "the level was not played again";
    EXPECT_TRUE(restartInBase2);
    EXPECT_TRUE(restartBase1Broken);
    EXPECT_TRUE(restartBase1BuildingsBroken);
    EXPECT_LT(restartDistanceToStart, 0.5f);
}

// A player who feeds the arrow turret: walks to the arrow factory, fills the pile up to the
// capacity upgrade's power, carries it to the turret, hands it over and boards; then calls the
// wave, which the manned turret clears, aimed by drags. Twice. Zombies drop coins, the
// wave-cleared banner shows and the next wave's index is saved; a drag down leaves the turret,
// and out in the field the coins are picked up, fly to the counter and are booked.
TEST_F(LevelE2E, AFedArrowTurretClearsTheFirstTwoWaves) {
    enum class Step {
        WaitForPlay,
        ToFactory,
        Filling,
        ToTurret,
        Handing,
        Battle,
        Dismount,
        Collect,
        Done
    };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<BaseTurret> turret;
    int capacity = -1, pileAtFactory = -1, ammoAfterHandOver = -1;
    bool boarded = false, banner0 = false;
    int wavesTapped = 0, bannersShown = 0, round = 0;
    constexpr int kRounds = 2;
    std::vector<int> savedWaveIndex;
    glm::vec3 factoryStop{0.f};
    int kills = 0, coinsDropped = 0, maxAliveInBattle = 0;
    double clearedAt = -1;
    bool wallStood = true;
    (void)clearedAt;
    std::set<uint64_t> zombiesSeen;
    int aimCooldown = 0, drags = 0;
    bool dismounted = false;
    int picked = 0, lastOnGround = -1;
    double coinsBefore = -1, coinsNow = -1;
    glm::vec3 walkTarget{0.f};
    std::vector<glm::vec3> backWay;  // waypoints of the walk back to the factory

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        Level* level = e2e::LoadedLevel();
        CharacterHandler* player = e2e::Player();
        if (!level || !player) return true;
        BaseController* b1 = e2e::BaseOf(level, BaseType::Base1);
        if (!b1) return true;
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                turret = e2e::ArrowTurretOf(*b1);
                if (AmmoFactory* f = e2e::FactoryOf(*b1, StackType::Arrow)) {
                    factoryStop = f->CarrierAIStopPoint->position();
                    pilot = CharacterPilot::Attach(world, player);
                    pilot->WalkTo(factoryStop);
                }
                capacity =
                    static_cast<int>(PermaUpgradeManager::GetPower(UpgradeType::PlayerCapacity));
                step = Step::ToFactory;
                break;
            case Step::ToFactory:
                // On to the next waypoint just before this one, while the finger is still down.
                if (!backWay.empty() &&
                    glm::distance(player->transform()->position(), walkTarget) < 1.f) {
                    walkTarget = backWay.front();
                    pilot->WalkTo(walkTarget);
                    backWay.erase(backWay.begin());
                } else if (pilot->HasArrived()) {
                    pilot->Stop();
                    step = Step::Filling;
                }
                break;
            case Step::Filling:
                if (player->GetStackCount() >= capacity) {
                    if (round == 0) pileAtFactory = player->GetStackCount();
                    pilot->WalkTo(turret->transform()->position());
                    step = Step::ToTurret;
                }
                break;
            case Step::ToTurret:
                if (player->CurrentState() == CharacterHandler::States::UseGun) {
                    pilot->Stop();
                    if (round == 0) boarded = turret->BoardedCharacter.get() == player;
                    step = Step::Handing;
                } else if (pilot->HasArrived()) {
                    pilot->Stop();
                }
                break;
            case Step::Handing:
                if (player->GetStackCount() == 0 && turret->AmmoCount > 0) {
                    if (round == 0) ammoAfterHandOver = turret->AmmoCount;
                    wavesTapped += app::EngineScriptInput(world).tap("WaveButton") ? 1 : 0;
                    banner0 =
                        world.Find("WaveCleared") && world.Find("WaveCleared")->activeInHierarchy();
                    step = Step::Battle;
                }
                break;
            case Step::Battle: {
                maxAliveInBattle = std::max(maxAliveInBattle, e2e::AliveZombies());
                for (const auto& e : EnemyManager::Instance()->aliveEnemies) {
                    if (e) zombiesSeen.insert(e->GetInstanceID());
                }
                if (CoinManager::HasInstance()) {
                    coinsDropped = std::max(
                        coinsDropped, static_cast<int>(CoinManager::Instance()->coins.size()));
                }
                if (b1->IsDestroyed()) wallStood = false;
                // Aim as a thumb would: a short drag towards the nearest zombie now and then.
                if (e2e::DragTowardsNearestZombie(*pilot, *turret, aimCooldown)) ++drags;
                engine::GameObject* banner = world.Find("WaveCleared");
                const bool shown = banner && banner->activeInHierarchy();
                if (!shown) banner0 = false;
                if (shown && !banner0 && e2e::AliveZombies() == 0) {
                    ++bannersShown;
                    savedWaveIndex.push_back(engine::Prefs::GetInt("EnemyWaveIndex", -1));
                    kills = static_cast<int>(zombiesSeen.size()) - e2e::AliveZombies();
                    clearedAt = e2e::Now();
                    coinsBefore = CurrencyManager::GetAmount(CurrencyType::Coin);
                    pilot->Swipe({0.f, -2.f}, 10);  // a drag down leaves the turret
                    step = Step::Dismount;
                }
                break;
            }
            case Step::Dismount:
                if (player->CurrentState() != CharacterHandler::States::UseGun &&
                    !player->isPlayerMountAnimation) {
                    dismounted = true;
                    lastOnGround = -1;
                    step = Step::Collect;
                }
                break;
            case Step::Collect: {
                // Out through the wall into the field, from one coin to the nearest next.
                const auto& coins = CoinManager::Instance()->coins;
                const int onGround = static_cast<int>(coins.size());
                if (lastOnGround >= 0 && onGround < lastOnGround) picked += lastOnGround - onGround;
                lastOnGround = onGround;
                coinsNow = CurrencyManager::GetAmount(CurrencyType::Coin);
                if (picked >= 3 * (round + 1) || onGround == 0) {
                    if (++round < kRounds) {
                        // Back for more boxes, and the next wave: from the field in front of
                        // the turret, round it on its open side, not over it, or the player
                        // boards it again.
                        const glm::vec3 t = turret->transform()->position();
                        const glm::vec3 at = player->transform()->position();
                        backWay.clear();
                        if (at.z > t.z - 2.f) {
                            backWay.push_back(t + glm::vec3(3.5f, 0.f, 3.f));
                            backWay.push_back(t + glm::vec3(3.5f, 0.f, -3.f));
                        }
                        backWay.push_back(factoryStop);
                        walkTarget = backWay.front();
                        pilot->WalkTo(walkTarget);
                        backWay.erase(backWay.begin());
                        step = Step::ToFactory;
                    } else {
                        pilot->Stop();
                        step = Step::Done;
                    }
                    break;
                }
                const glm::vec3 at = player->transform()->position();
                const CoinHandler* nearest = nullptr;
                for (const auto& c : coins) {
                    if (c &&
                        (!nearest || glm::distance(c->transform()->position(), at) <
                                         glm::distance(nearest->transform()->position(), at))) {
                        nearest = c.get();
                    }
                }
                // Around the turret, not over it, or the player boards it again.
                const glm::vec3 t = turret->transform()->position();
                if (at.z < t.z + 2.f && std::abs(at.x - t.x) < 3.f) {
                    const glm::vec3 side = t + glm::vec3(3.5f, 0.f, at.z < t.z ? -1.5f : 3.f);
                    if (glm::distance(side, walkTarget) > 0.2f || !pilot->IsWalking()) {
                        walkTarget = side;
                        pilot->WalkTo(side);
                    }
                    if (pilot->HasArrived() && at.z < t.z) {
                        walkTarget = t + glm::vec3(3.5f, 0.f, 3.f);
                        pilot->WalkTo(walkTarget);
                    }
                    break;
                }
                if (nearest &&
                    (!pilot->IsWalking() ||
                     glm::distance(nearest->transform()->position(), walkTarget) > 0.2f)) {
                    walkTarget = nearest->transform()->position();
                    pilot->WalkTo(walkTarget);
                }
                break;
            }
            case Step::Done:
                coinsNow = CurrencyManager::GetAmount(CurrencyType::Coin);
                break;
        }
        return true;
    };
    // Past the tutorial, which keeps the wave button greyed between the first two waves.
    app::RunOptions o = OptionsPastTutorial(200.0, e2e::kTapStart);
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    EXPECT_GT(capacity, 0);
    EXPECT_EQ(pileAtFactory, capacity) << "the pile fills up to the capacity upgrade's power";
    EXPECT_TRUE(boarded);
    EXPECT_GT(ammoAfterHandOver, 0);
    EXPECT_EQ(wavesTapped, kRounds);
    EXPECT_GT(maxAliveInBattle, 0);
    EXPECT_EQ(bannersShown, kRounds) << "a wave was not cleared; step " << static_cast<int>(step);
    EXPECT_EQ(savedWaveIndex, (std::vector<int>{1, 2})) << "the next wave's index is saved";
    EXPECT_TRUE(wallStood);
    EXPECT_GT(drags, 0) << "the turret was aimed by drags";
    EXPECT_GE(kills, 6 + 10) << "both waves' zombies died";
    EXPECT_GT(coinsDropped, 0);
    // Off the turret and out into the field: the coins are picked up, fly to the counter and
    // are booked.
    EXPECT_TRUE(dismounted);
    EXPECT_GE(picked, 3 * kRounds);
    EXPECT_GT(coinsNow, coinsBefore);
}

// Coins a zombie drops inside the yard: the player walks over one, it flies to the coin
// counter and the coins are booked when the flight lands, not before.
TEST_F(LevelE2E, ADroppedCoinIsPickedUpAndBookedWhenItsFlightLands) {
    enum class Step { WaitForPlay, Walking, Flying, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    glm::vec3 coinAt{0.f};
    double before = -1, atPickup = -1, after = -1;
    int coinsOnGroundAfterDrop = 0, coinsOnGroundAfterPickup = -1;
    float coinRestY = -100.f;
    double pickedAt = -1, bookedAt = -1;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        CharacterHandler* player = e2e::Player();
        if (!player || !CoinManager::HasInstance()) return true;
        const int onGround = static_cast<int>(CoinManager::Instance()->coins.size());
        const double amount = CurrencyManager::GetAmount(CurrencyType::Coin);
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                before = amount;
                coinAt = player->transform()->position() + glm::vec3(3.f, 0.f, 4.f);
                EnemyLinks::DropCoinObject(coinAt + glm::vec3(0.f, 1.f, 0.f));
                coinsOnGroundAfterDrop = static_cast<int>(CoinManager::Instance()->coins.size());
                pilot = CharacterPilot::Attach(world, player);
                step = Step::Walking;
                break;
            case Step::Walking:
                // Let it land first, then walk over it.
                if (e2e::Now() > 6.5 && !pilot->IsWalking() && onGround > 0) {
                    coinRestY = CoinManager::Instance()->coins.front()->transform()->position().y;
                    pilot->WalkTo(CoinManager::Instance()->coins.front()->transform()->position());
                }
                if (onGround == 0) {
                    pilot->Stop();
                    pickedAt = e2e::Now();
                    atPickup = amount;
                    coinsOnGroundAfterPickup = onGround;
                    step = Step::Flying;
                }
                break;
            case Step::Flying:
                if (amount > atPickup) {
                    bookedAt = e2e::Now();
                    after = amount;
                    step = Step::Done;
                }
                break;
            case Step::Done:
                break;
        }
        return true;
    };
    app::RunOptions o = Options(14.0, e2e::kTapStart);
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    EXPECT_EQ(coinsOnGroundAfterDrop, 1);
    EXPECT_NEAR(coinRestY, 0.15f, 0.2f) << "the coin lies on the ground";
    ASSERT_GT(pickedAt, 0.0) << "the coin was never picked up";
    EXPECT_EQ(coinsOnGroundAfterPickup, 0);
    EXPECT_DOUBLE_EQ(atPickup, before) << "nothing is booked before the flight lands";
    ASSERT_GT(bookedAt, pickedAt) << "the flight never landed";
    EXPECT_GT(after, before);
}

TEST_F(LevelE2E, WalkingOutToTheForestEdgeLeavesTheBaseAndComingBackReentersIt) {
    enum class Step { WaitForPlay, Out, Back, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    float leftAtZ = -1.f;
    bool baseAtStart = false, baseAgain = false;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        CharacterHandler* player = e2e::Player();
        if (!player) return true;
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                baseAtStart = static_cast<bool>(player->currentBase);
                pilot = CharacterPilot::Attach(world, player);
                pilot->WalkTo({0.f, 0.f, 46.f});
                step = Step::Out;
                break;
            case Step::Out:
                if (!player->currentBase) {
                    leftAtZ = player->transform()->position().z;
                    pilot->WalkTo({0.f, 0.f, 6.f});
                    step = Step::Back;
                }
                break;
            case Step::Back:
                if (player->currentBase) {
                    baseAgain = player->currentBase->baseType == BaseType::Base1;
                    pilot->Stop();
                    step = Step::Done;
                }
                break;
            case Step::Done:
                break;
        }
        return step != Step::Done;
    };
    app::RunOptions o = Options(40.0, e2e::kTapStart);
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    EXPECT_TRUE(baseAtStart);
    // Base1's wall stands at z = 20 and the nest at 60: the edge begins 20 m before the nest.
    EXPECT_GT(leftAtZ, 38.f) << "the player left the base too early (or never)";
    EXPECT_LT(leftAtZ, 44.f);
    EXPECT_TRUE(baseAgain)
        << "walking back into the yard did not make Base1 the player's base again";
}
