// The coin drone in the real first level, end to end through the headless runner: a wave's
// zombies die out in the field and leave their coins there; the player walks onto the drone's
// pad and back; the drone takes off, gathers every coin, each is booked, and when its battery
// runs out it flies home and lands.
#include <gtest/gtest.h>

#include <sstream>

#include "E2EFixture.h"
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
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/session/GameManager.h"
#include "hud/UICoinDroneText.h"

namespace {

struct CoinDroneE2E : e2e::Fixture {};

}  // namespace

TEST_F(CoinDroneE2E, TheDroneGathersTheFieldsCoinsAndLandsWhenItsBatteryIsSpent) {
    // Killing is entered by the first hit and Watching by the first frame after OffPad; each of
    // those pairs shares one case below. The other steps wait for a state of the drone or the
    // wave.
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
        BaseController* base = e2e::Base1();
        CharacterHandler* player = e2e::Player();
        if (!base || !player || GameManager::CurrentState() != GameStates::Gameplay) return true;
        // Looked up until found, then kept. The pad's position and the flag are copied out so that
        // the checks after the run need nothing from the scene.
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
                    // With the wall at z = 0, a zombie at 11.9 is hit and one at 12 is left alone
                    // for now. The Die test keeps a zombie that is already falling from being
                    // counted again and from pushing lastKillAt forward.
                    if (z && z->transform()->position().z < wallZ + 12.f &&
                        z->CurrentState() != EnemyController::States::Die) {
                        z->GetHit(1e6f);
                        ++killed;
                        lastKillAt = e2e::Now();
                        step = Step::Killing;
                    }
                }
                // The step test matters because lastKillAt starts at -1: without it, the time
                // condition would already hold before the first kill. The two seconds after the
                // last kill leave time for the coins to drop.
                const bool waveOver = step == Step::Killing &&
                                      !EnemyManager::Instance()->IsAnyWaveAlive() &&
                                      e2e::Now() > lastKillAt + 2.0;
                if (waveOver) {
                    // Counted before the player sets off for the pad, as the number the drone has
                    // to match.
                    coinsLying = onGround;
                    pilot = CharacterPilot::Attach(*engine::World::Current(), player);
                    pilot->WalkTo(padAt);
                    step = Step::ToPad;
                }
                break;
            }
            case Step::ToPad:
                // The balance, the coin value and the countdown are all read in the frame where
                // Takeoff is first seen, so later gains are measured from the start of the flight.
                if (drone->CurrentState() == CoinDrone::States::Takeoff) {
                    wokeAt = e2e::Now();
                    balanceAtWake = CurrencyManager::GetAmount(CurrencyType::Coin);
                    perCoin = drone->currencyAmountPerCoin;
                    if (UICoinDroneText::HasInstance()) {
                        countdownAtWake = UICoinDroneText::Instance()->droneCountdownText->text();
                    }
                    // Sets the starting count for the drops that the next steps add up.
                    lastOnGround = onGround;
                    pilot->WalkTo(base->PlayerStartPoint()->position());
                    step = Step::OffPad;
                }
                break;
            case Step::OffPad:
            case Step::Watching:
                if (pilot->HasArrived()) pilot->Stop();
                step = Step::Watching;
                // Adds up only the falls in the count. Going 5, 3, 0 adds 2 and then 3, which
                // makes 5; a rise adds nothing and only resets the level to compare with.
                if (onGround < lastOnGround) gathered += lastOnGround - onGround;
                lastOnGround = onGround;
                maxHeight = std::max(maxHeight, drone->verticalRoot->position().y);
                farthest = std::max(farthest, glm::distance(drone->transform()->position(), padAt));
                // Keeps the first low frame only, since the flag is read again on every later
                // frame of the flight.
                if (lowAt < 0 && drone->isLowBattery) lowAt = e2e::Now();
                // Standby can be read as landed here because this step is reached only after
                // Takeoff was seen; on the pad before that, it would prove nothing.
                if (drone->CurrentState() == CoinDrone::States::Standby) {
                    landedAt = e2e::Now();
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

    // The 180 seconds have to hold the wave, the walk to the pad, the 90 second battery and the
    // flight home.
    app::RunOptions o = OptionsPastTutorial(180.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                       {"at": 5.5, "tap": "WaveButton"}])");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    ASSERT_TRUE(hasPad) << "Base1 has no coin-drone pad";
    EXPECT_GT(killed, 0);
    ASSERT_GT(coinsLying, 0) << "no coins were left in the field";
    ASSERT_GT(wokeAt, 0.0) << "the drone never woke; step " << static_cast<int>(step);
    // The text stays empty if the countdown had no instance at takeoff, so this check fails in
    // that case too.
    EXPECT_EQ(countdownAtWake, "90");
    EXPECT_NEAR(maxHeight, CoinDrone::droneTakeoffHeight, 1e-3f);
    EXPECT_GT(farthest, 10.f) << "the drone never flew out to the coins";
    EXPECT_EQ(gathered, coinsLying) << "every coin in the field is gathered";
    EXPECT_GT(perCoin, 0.0);
    // With 6 coins gathered at 5 each, the balance must have risen by exactly 30, so a coin that
    // is lost, booked twice or paid from elsewhere shows up.
    EXPECT_DOUBLE_EQ(balanceAtLanding - balanceAtWake, gathered * perCoin);
    ASSERT_GT(landedAt, 0.0) << "the drone never landed; step " << static_cast<int>(step);
    // The tolerance of 0.1 s is six frames at 60 a second. If the battery never ran low, lowAt is
    // still -1 and the difference is negative.
    EXPECT_NEAR(lowAt - wokeAt, 90.0, 0.1) << "the battery lasts 90 s";
    EXPECT_GT(landedAt, lowAt);
    EXPECT_LT(landedAt - lowAt, 6.0);
    // Compares x and z only, so the height at which the drone rests on the pad does not matter.
    EXPECT_LT(glm::distance(glm::vec2(landedWhere.x, landedWhere.z), glm::vec2(padAt.x, padAt.z)),
              1e-3f);
}
