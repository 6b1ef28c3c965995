// The coin drone in the real first level, end to end through the headless runner: a wave's
// zombies die out in the field and leave their coins there; the player walks onto the drone's
// pad and back; the drone takes off, gathers every coin, each is booked, and when its battery
// runs out it flies home and lands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "drones/CoinDrone.h"
#include "drones/CoinDroneBase.h"
#include "drones/CoinManager.h"
#include "economy/CurrencyManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "hud/UICoinDroneText.h"

namespace fs = std::filesystem;

namespace {

double CoinDroneE2ENow() { return engine::Time::frameCount() / 60.0; }

BaseController* CoinDroneE2EBase1() {
    if (!LevelManager::HasInstance()) return nullptr;
    Level* level = LevelManager::Instance()->loadedLevel();
    if (!level) return nullptr;
    for (BaseController* b : level->gameObject()->GetComponentsInChildren<BaseController>(true)) {
        if (b->baseType == BaseType::Base1) return b;
    }
    return nullptr;
}

}  // namespace

TEST(CoinDroneE2E, TheDroneGathersTheFieldsCoinsAndLandsWhenItsBatteryIsSpent) {
    const fs::path dir = fs::temp_directory_path() / "lastwall-coin-drone-e2e";
    fs::remove_all(dir);
    fs::create_directories(dir);

    enum class Step { WaitForWave, Killing, ToPad, OffPad, Watching, Done };
    Step step = Step::WaitForWave;
    CharacterPilot* pilot = nullptr;
    engine::Ref<CoinDrone> drone;
    engine::Ref<CoinDroneBase> pad;
    bool hasPad = false;
    int killed = 0, coinsLying = 0, gathered = 0, lastOnGround = -1;
    double lastKillAt = -1, wokeAt = -1, landedAt = -1, lowAt = -1;
    double balanceAtWake = -1, balanceAtLanding = -1, perCoin = 0;
    float maxHeight = 0.f, farthest = 0.f;
    std::string countdownAtWake;
    glm::vec3 padAt{0.f}, landedWhere{0.f};

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        BaseController* base = CoinDroneE2EBase1();
        CharacterHandler* player =
            GameManager::HasInstance() ? GameManager::Instance()->Player.get() : nullptr;
        if (!base || !player || GameManager::CurrentState() != GameStates::Gameplay) return true;
        if (!pad) {
            pad = base->coinDroneBase.get();
            if (pad) drone = pad->coinDrone.get();
            if (pad) padAt = pad->transform()->position();
            hasPad = static_cast<bool>(pad);
        }
        if (!drone) return true;
        const float wallZ = base->Wall()->transform()->position().z;
        const int onGround = static_cast<int>(CoinManager::Instance()->coins.size());
        switch (step) {
            case Step::WaitForWave:
            case Step::Killing: {
                // Shot down out in the field, short of the wall.
                for (const auto& e : EnemyManager::Instance()->aliveEnemies) {
                    EnemyController* z = e.get();
                    if (z && z->transform()->position().z < wallZ + 12.f &&
                        z->CurrentState() != EnemyController::States::Die) {
                        z->GetHit(1e6f);
                        ++killed;
                        lastKillAt = CoinDroneE2ENow();
                        step = Step::Killing;
                    }
                }
                const bool waveOver = step == Step::Killing &&
                                      !EnemyManager::Instance()->IsAnyWaveAlive() &&
                                      CoinDroneE2ENow() > lastKillAt + 2.0;
                if (waveOver) {
                    coinsLying = onGround;
                    pilot = CharacterPilot::Attach(*engine::World::Current(), player);
                    pilot->WalkTo(padAt);
                    step = Step::ToPad;
                }
                break;
            }
            case Step::ToPad:
                if (drone->CurrentState() == CoinDrone::States::Takeoff) {
                    wokeAt = CoinDroneE2ENow();
                    balanceAtWake = CurrencyManager::GetAmount(CurrencyType::Coin);
                    perCoin = drone->currencyAmountPerCoin;
                    if (UICoinDroneText::HasInstance()) {
                        countdownAtWake = UICoinDroneText::Instance()->droneCountdownText->text();
                    }
                    lastOnGround = onGround;
                    pilot->WalkTo(base->PlayerStartPoint()->position());
                    step = Step::OffPad;
                }
                break;
            case Step::OffPad:
            case Step::Watching:
                if (pilot->HasArrived()) pilot->Stop();
                step = Step::Watching;
                if (onGround < lastOnGround) gathered += lastOnGround - onGround;
                lastOnGround = onGround;
                maxHeight = std::max(maxHeight, drone->verticalRoot->position().y);
                farthest = std::max(farthest, glm::distance(drone->transform()->position(), padAt));
                if (lowAt < 0 && drone->isLowBattery) lowAt = CoinDroneE2ENow();
                if (drone->CurrentState() == CoinDrone::States::Standby) {
                    landedAt = CoinDroneE2ENow();
                    landedWhere = drone->transform()->position();
                    // The last flights land within a second of the last leg.
                    balanceAtLanding = CurrencyManager::GetAmount(CurrencyType::Coin);
                    step = Step::Done;
                }
                break;
            case Step::Done:
                return false;
        }
        return true;
    };

    app::RunOptions o;
    o.headless = true;
    o.seconds = 180.0;
    o.dataDir = dir.string();
    std::ofstream(dir / "script.json") << R"([{"at": 4.5, "tap": "StartButton"},
                                              {"at": 5.5, "tap": "WaveButton"}])";
    o.scriptPath = (dir / "script.json").string();
    o.prefs.push_back({"IsTutorialFinished", "1"});
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    engine::Prefs::UseMemoryBackend();
    fs::remove_all(dir);

    ASSERT_TRUE(hasPad) << "Base1 has no coin-drone pad";
    EXPECT_GT(killed, 0);
    ASSERT_GT(coinsLying, 0) << "no coins were left in the field";
    ASSERT_GT(wokeAt, 0.0) << "the drone never woke; step " << static_cast<int>(step);
    EXPECT_EQ(countdownAtWake, "90");
    EXPECT_NEAR(maxHeight, CoinDrone::droneTakeoffHeight, 1e-3f);
    EXPECT_GT(farthest, 10.f) << "the drone never flew out to the coins";
    EXPECT_EQ(gathered, coinsLying) << "every coin in the field is gathered";
    EXPECT_GT(perCoin, 0.0);
    EXPECT_DOUBLE_EQ(balanceAtLanding - balanceAtWake, gathered * perCoin);
    ASSERT_GT(landedAt, 0.0) << "the drone never landed; step " << static_cast<int>(step);
    EXPECT_NEAR(lowAt - wokeAt, 90.0, 0.1) << "the battery lasts 90 s";
    EXPECT_GT(landedAt, lowAt);
    EXPECT_LT(landedAt - lowAt, 6.0);
    EXPECT_LT(glm::distance(glm::vec2(landedWhere.x, landedWhere.z), glm::vec2(padAt.x, padAt.z)),
              1e-3f);
}
