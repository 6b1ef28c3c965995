/*
 * Runs the coin drone through its cycle in the fixture's small world: woken by a character on its
 * pad, up, out to the coins in legs, and home to sleep. Tests that need a flight call WakeAndLift
 * and then poll with StepUntil, which steps single frames up to a deadline, so a state that never
 * comes fails the test instead of hanging it. The coin balance, in multiples of kCoinValue, tells
 * which coins have been booked. The later tests call parts of the drone directly, or build further
 * pads beside the fixture's own, which stays at the origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoinDroneFixture.h"
#include "bases/BaseController.h"
#include "bases/BaseLinks.h"
#include "bases/BaseManager.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/text/GameTexts.h"

using States = CoinDrone::States;

namespace {
constexpr float kLandHeight = 0.2f;  // the pad's deck
}  // namespace

TEST_F(CoinDroneTest, StandingOnThePadWakesTheDroneOnceAndItTakesOff) {
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->CurrentState(), States::Standby);
    EXPECT_FALSE(pad->IsCoinDroneAwake());
    EXPECT_NEAR(DroneHeight(), kLandHeight, 1e-4f);
    EXPECT_TRUE(drone->sleepParticles->isPlaying());
    EXPECT_FLOAT_EQ(drone->eyesTextureScale.y, drone->maxTiling) << "asleep with its eyes shut";
    EXPECT_EQ(CountdownText(), GameTexts::Get(UICoinDroneText::AsleepText));
    // Only the difference from this count matters, so haptics played during set-up do no harm.
    const int hapticsBefore = HapticsPlayed();

    StepOnPad();
    // Up to 13 frames (0.2 s at 60 a second, plus one) for the pad to notice the character. The
    // read-out turning to "90" is taken as the moment of waking.
    ASSERT_TRUE(StepUntil([&] { return CountdownText() == "90"; }, 0.2f))
        << "the read-out never started counting down";
    const int64_t wokeAt = engine::Time::frameCount();
    EXPECT_EQ(HapticsPlayed(), hapticsBefore + 1);
    EXPECT_EQ(world->Service<engine::Haptics>().history().back().type,
              engine::HapticTypes::LightImpact);
    ASSERT_TRUE(StepUntil([&] { return drone->CurrentState() == States::Takeoff; }, 0.1f));
    EXPECT_LE(engine::Time::frameCount() - wokeAt, 2) << "the take-off waits more than two frames";
    EXPECT_TRUE(pad->IsCoinDroneAwake());

    // Still standing there while it climbs and hunts: nothing starts again.
    world->StepSeconds(2.f);
    // The character has not left the pad, so a second pulse here would mean that the pad wakes its
    // drone again on every frame of contact.
    EXPECT_EQ(HapticsPlayed(), hapticsBefore + 1);
    EXPECT_EQ(CountdownText(), "88");
    // 90 s of battery less the 2 s stepped; the tolerance covers three frames.
    EXPECT_NEAR(drone->batteryTimer, 88.f, 0.05f);
    // With no coin in the world the drone still goes on to GotoCoin after the climb and waits
    // there.
    EXPECT_EQ(drone->CurrentState(), States::GotoCoin);
    EXPECT_NEAR(DroneHeight(), CoinDrone::droneTakeoffHeight, 1e-3f);
    EXPECT_FLOAT_EQ(drone->eyesTextureScale.y, drone->minTiling) << "awake with its eyes open";
    EXPECT_FALSE(drone->sleepParticles->isEmitting());
    EXPECT_GT(drone->bladeSpinSpeed, 0.8f * CoinDrone::bladeSpinSpeedMax) << "the rotors spin up";
}

TEST_F(CoinDroneTest, TenCoinsWithinReachAreGatheredInOneLegAndEachIsBooked) {
    const glm::vec3 heap{10.f, 0.15f, 10.f};
    std::vector<CoinHandler*> near;
    for (int i = 0; i < 10; ++i) {
        const float a = 0.63f * static_cast<float>(i);
        // Ten steps of 0.63 rad go almost once round (the last is at 5.67 of 6.28), so the coins
        // lie spread on a circle of radius 2 about the heap's centre.
        near.push_back(DropCoin(heap + glm::vec3(2.f * std::cos(a), 0.f, 2.f * std::sin(a))));
    }
    CoinHandler* far = DropCoin({-25.f, 0.15f, 0.f});
    WakeAndLift();

    // Over the heap, the leg's coin pulled in the other nine: all ten are booked before the
    // drone turns away for its next leg.
    int64_t bookedFrame = -1, leftFrame = -1, arrivedFrame = -1;
    glm::vec3 legEnd{0.f};
    for (int i = 0; i < 60 * 8 && leftFrame < 0; ++i) {
        world->StepFrames(1);
        const glm::vec3 at = DroneGround();
        // Being near is not enough, as the drone is still flying when it comes within 2.5 units.
        // The leg is over once no tween moves its transform.
        if (arrivedFrame < 0 && glm::length(at - Flat(heap)) < 2.5f &&
            !engine::Tween::IsTweening(drone->transform())) {
            arrivedFrame = engine::Time::frameCount();
            legEnd = at;
        }
        // The balance is a sum of doubles; the small slack keeps a rounding error from delaying
        // the frame noted here.
        if (bookedFrame < 0 && Coins() >= 10 * kCoinValue - 1e-9) {
            bookedFrame = engine::Time::frameCount();
        }
        // Only the ground position is compared, so turning on the spot does not count as leaving.
        if (arrivedFrame >= 0 && glm::length(at - legEnd) > 0.05f)
            leftFrame = engine::Time::frameCount();
    }
    ASSERT_GT(arrivedFrame, 0) << "the drone never reached the heap";
    ASSERT_GT(bookedFrame, 0) << "the heap was not booked";
    ASSERT_GT(leftFrame, 0) << "the drone never moved on";
    // The loop above ended as soon as the drone moved off, too early for the far coin, about 36
    // units away, to be booked: the balance is 70, not 77.
    EXPECT_DOUBLE_EQ(Coins(), 10 * kCoinValue) << "the far coin is not part of the first leg";
    EXPECT_LE(bookedFrame, leftFrame) << "the drone left before the slowest coin reached it";
    // It waits for the slowest coin (0.5-1 s) and turns (0.25 s) before moving again.
    const float waited = static_cast<float>(leftFrame - arrivedFrame) / 60.f;
    // The bounds are 0.7 s and 1.55 s. The lower one takes the quickest slowest coin and a little
    // less than the full turn; the upper one adds 0.3 s of slack to the longest wait and the turn.
    EXPECT_GE(waited, 0.5f + 0.2f);
    EXPECT_LE(waited, 0.2f + 1.f + 0.25f + 0.1f);
    for (CoinHandler* c : near) {
        EXPECT_FALSE(c->gameObject()->activeSelf()) << "a gathered coin goes back to the pool";
        EXPECT_FALSE(c->IsTargeted());
    }
    EXPECT_EQ(drone->targetedCoin.get(), far);

    ASSERT_TRUE(StepUntil([&] { return Coins() >= 11 * kCoinValue - 1e-9; }, 6.f));
    EXPECT_DOUBLE_EQ(Coins(), 11 * kCoinValue);
    EXPECT_TRUE(CoinManager::Instance()->coins.empty());
}

// The whole battery: no coins at first (the drone hovers over its pad and looks every second),
// then a coin far away just before the battery ends. The leg begun is finished and booked, the
// drone flies home and lands, and the next wake-up gives a fresh battery.
TEST_F(CoinDroneTest, WithTheBatteryEmptyTheDroneFinishesItsLegFliesHomeAndLands) {
    WakeAndLift();
    const glm::vec3 home = DroneGround();
    bool hovered = true;
    // Steps through some 88 s of game time, frame by frame. Only the falling battery timer ends
    // the loop, and one frame out of place is enough to make `hovered` false for good.
    while (drone->batteryTimer > 1.6f) {
        world->StepFrames(1);
        hovered = hovered && drone->CurrentState() == States::GotoCoin &&
                  glm::length(DroneGround() - home) < 1e-4f &&
                  std::abs(DroneHeight() - CoinDrone::droneTakeoffHeight) < 1e-3f;
    }
    EXPECT_TRUE(hovered) << "with nothing to gather the drone stays up over its pad";

    // 25 units take about 2.5 s at 10 units a second, while 1.6 s of battery are left. The drone
    // looks once a second, so the leg begins before the battery ends and cannot be finished by
    // then.
    const glm::vec3 coinAt{25.f, 0.15f, 0.f};
    DropCoin(coinAt);
    // The limit is shorter than the battery left, so the leg must have begun on a live battery.
    ASSERT_TRUE(StepUntil([&] { return glm::length(DroneGround() - home) > 0.01f; }, 1.4f))
        << "the drone did not see the coin at its next look";
    ASSERT_TRUE(StepUntil([&] { return drone->isLowBattery; }, 2.f));
    EXPECT_GT(glm::length(DroneGround() - Flat(coinAt)), 1.f) << "the battery should end mid-leg";
    // The flag alone does not turn the drone round: the state stays GotoCoin until the leg is done
    // and its coin booked.
    EXPECT_EQ(drone->CurrentState(), States::GotoCoin);

    ASSERT_TRUE(StepUntil([&] { return Coins() >= kCoinValue - 1e-9; }, 4.f))
        << "the leg begun was not finished";
    ASSERT_TRUE(StepUntil([&] { return drone->CurrentState() == States::GotoBase; }, 2.f));
    ASSERT_TRUE(StepUntil([&] { return drone->CurrentState() == States::Standby; }, 6.f))
        << "the drone never landed";
    EXPECT_LT(glm::length(DroneGround() - Flat(pad->LandPoint()->position())), 1e-3f);
    EXPECT_NEAR(DroneHeight(), kLandHeight, 1e-3f);
    EXPECT_FALSE(drone->isFlying);
    EXPECT_FALSE(pad->IsCoinDroneAwake());
    EXPECT_FLOAT_EQ(drone->eyesTextureScale.y, drone->maxTiling);
    EXPECT_FLOAT_EQ(drone->eyesTextureOffset.y, drone->maxOffset);
    EXPECT_EQ(CountdownText(), GameTexts::Get(UICoinDroneText::AsleepText));
    EXPECT_TRUE(drone->isLowBattery) << "stays low while asleep";

    // WakeAndLift took the character off the pad, so this is a fresh arrival. The wake-up has to
    // clear the low-battery flag and refill the timer, or the drone would turn home at once.
    StepOnPad();
    ASSERT_TRUE(StepUntil([&] { return drone->CurrentState() == States::Takeoff; }, 0.2f));
    world->StepFrames(2);
    EXPECT_FALSE(drone->isLowBattery);
    EXPECT_NEAR(drone->batteryTimer, drone->batteryMaxTime, 0.05f);
    EXPECT_EQ(CountdownText(), "90");
}

TEST_F(CoinDroneTest, DestroyingThePadSendsTheDroneHomeAfterItsLegAndKeepsItAsleep) {
    // Both coins lie 18 units from the pad, on opposite sides; the drone goes for the one dropped
    // first, as checked below.
    CoinHandler* first = DropCoin({18.f, 0.15f, 0.f});
    CoinHandler* second = DropCoin({-18.f, 0.15f, 0.f});
    WakeAndLift();
    ASSERT_TRUE(StepUntil([&] { return glm::length(DroneGround()) > 3.f; }, 2.f));
    EXPECT_EQ(drone->targetedCoin.get(), first);

    // No frame is stepped between the destruction and the check, so the flag must be set within
    // the call itself.
    pad->status->Destroy(0.f, true);
    EXPECT_TRUE(drone->isLowBattery);
    ASSERT_TRUE(StepUntil([&] { return drone->CurrentState() == States::Standby; }, 10.f))
        << "the drone never came home";
    EXPECT_DOUBLE_EQ(Coins(), kCoinValue) << "the leg begun is finished, no other is flown";
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(Listed(second));
    EXPECT_FALSE(second->IsTargeted());
    // Shows that the flag brought the drone home and not the timer: low battery can be set with
    // most of the charge left.
    EXPECT_GT(drone->batteryTimer, 80.f) << "home long before the battery would have ended";

    StepOnPad();
    // A whole second, where a working pad needs less than 0.2 s to wake its drone.
    world->StepSeconds(1.f);
    EXPECT_EQ(drone->CurrentState(), States::Standby) << "a broken pad wakes nothing";
    EXPECT_EQ(CountdownText(), GameTexts::Get(UICoinDroneText::AsleepText));
}

TEST_F(CoinDroneTest, ACoinPickedUpOnTheWayStillLeavesItsSpotGathered) {
    // The neighbour lies 2.5 units from the target (2 along x, 1.5 along z), near enough to be
    // pulled in by a drone that arrives at the target's spot.
    CoinHandler* target = DropCoin({12.f, 0.15f, 0.f});
    CoinHandler* neighbour = DropCoin({14.f, 0.15f, 1.5f});
    WakeAndLift();
    ASSERT_TRUE(StepUntil([&] { return glm::length(DroneGround()) > 1.f; }, 1.f));
    ASSERT_EQ(drone->targetedCoin.get(), target);

    // A character takes the coin; a zombie far away drops one, which the pool may hand out
    // as the very same object.
    PickUp(target);
    // The drone's target is now an object lying 32 units from the spot it is flying to. Comparing
    // pointers cannot reveal this, so the leg must hold to the place and not to the object.
    CoinHandler* elsewhere = DropCoin({-20.f, 0.15f, 0.f});
    EXPECT_EQ(elsewhere, target) << "the pool should hand the same coin out again";

    ASSERT_TRUE(StepUntil([&] { return Coins() >= kCoinValue - 1e-9; }, 4.f))
        << "the coin beside the spot was not gathered";
    EXPECT_FALSE(neighbour->gameObject()->activeSelf());
    EXPECT_TRUE(Listed(elsewhere)) << "a coin far from the spot was pulled in";
    // Not moved at all, so it was never drawn towards the drone.
    EXPECT_NEAR(elsewhere->transform()->position().x, -20.f, 1e-3f);
}

TEST_F(CoinDroneTest, TwoDronesOverOneHeapBookEachCoinOnce) {
    // Neither drone is woken here: the gathering is called directly, which puts both claims in the
    // same frame.
    CoinDroneBase* otherPad = BuildCoinDronePadAt(*world, nullptr, {6.f, 0.f, 0.f}, nullptr);
    CoinDrone* other = otherPad->coinDrone.get();
    std::vector<CoinHandler*> heap;
    for (int i = 0; i < 5; ++i) heap.push_back(DropCoin({3.f + 0.5f * i, 0.15f, 4.f}));
    world->StepFrames(2);  // the sensors take their places in a physics step

    // The call claims the free coins in reach for the given drone and returns the time the slowest
    // needs to arrive, between 0.5 and 1 s. A result of 0 means that nothing was left to claim.
    const float first = heap[0]->GatherCoinsAround(*drone);
    EXPECT_GE(first, 0.5f);
    EXPECT_LE(first, 1.f);
    EXPECT_FLOAT_EQ(heap[1]->GatherCoinsAround(*other), 0.f) << "every coin was already on its way";
    for (CoinHandler* c : heap) {
        EXPECT_TRUE(c->IsFlyingToDrone());
        EXPECT_TRUE(c->flowObject->rb->isKinematic()) << "a flying coin does not fall";
    }
    // Waiting just past the returned time must be enough for all five: 5 * 7 = 35, and a coin
    // booked for both drones would show as more.
    world->StepSeconds(first + 0.1f);
    EXPECT_DOUBLE_EQ(Coins(), 5 * kCoinValue);

    // Out of the pool again, a coin lies and falls like any dropped coin.
    CurrencyFlowObject* again = CurrencyManager::GetCurrencyFlowObject(CurrencyType::Coin);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->rb->isKinematic());
    EXPECT_FALSE(again->GetComponent<CoinHandler>()->IsFlyingToDrone());
}

// A leg at a steady 10 units a second, 60 frames a second: the speed reading is 2 (full speed
// tilt) and, from the second frame on, the previous reading is a fifth of it, so the target is
// 15 + 30 * (2 - 0.4) / 2 = 39 degrees; stopping short tilts it back.
TEST_F(CoinDroneTest, TheTiltTargetFollowsSpeedAndItsChange) {
    struct Frame {
        float advance;  // units along the leg this frame
        float target;   // degrees
    };
    const float steady = CoinDrone::droneMoveSpeed / 60.f;
    // The target is 15 * speed / 2 + 30 * (speed - previous) / 2. First frame: nothing before it,
    // 15 + 30 = 45. Fourth: the drone has stopped with 0.4 behind it, 0 - 30 * 0.4 / 2 = -6.
    // Fifth: both readings are 0, so it is level again.
    const std::vector<Frame> frames = {
        {steady, 45.f}, {steady, 39.f}, {steady, 39.f}, {0.f, -6.f}, {0.f, 0.f}};
    const glm::vec3 direction{0.f, 0.f, 1.f};
    world->StepFrames(1);
    // Must come before the first move: the 45 degrees of the first frame hold only if the leg
    // starts with no earlier speed.
    drone->BeginLeg();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        drone->transform()->SetPosition(drone->transform()->position() +
                                        direction * frames[i].advance);
        drone->UpdateTiltTarget(direction);
        EXPECT_NEAR(drone->rotateXTargetAngle, frames[i].target, 1e-3f) << "frame " << i;
        if (i == 1) {
            // Each is a mean over five slots. A new value goes into slot 4 and is not passed down
            // to slot 3, so on a steady leg the other four stay 0: 10 / 5 = 2 for the speed, and 2
            // / 5 = 0.4 for the previous reading.
            EXPECT_NEAR(drone->avgDisplacement() / engine::Time::deltaTime(), 2.f, 1e-4f);
            EXPECT_NEAR(drone->avgSpeed(), 0.4f, 1e-5f);
        }
    }
    // The drone's history shifts slots 1-3 down and writes slot 4: slot 3 keeps its value.
    std::array<float, 5> history{1.f, 2.f, 3.f, 4.f, 5.f};
    // Slot 4's old 5 is overwritten and not shifted, which is why 4 appears twice. The tilt
    // figures above depend on this, so a plain shift would change them all.
    CoinDrone::PushHistory(history, 9.f);
    EXPECT_EQ(history, (std::array<float, 5>{2.f, 3.f, 4.f, 4.f, 9.f}));
}

TEST_F(CoinDroneTest, TheRingShowsTheBatteryLeft) {
    EXPECT_FLOAT_EQ(pad->batteryRing->fillAmount(), 1.f) << "full while the drone sleeps";
    WakeAndLift();
    // Waking and lifting use about 0.7 s, so some 45.3 of 90 s are left, a fill of 0.503.
    world->StepSeconds(44.f);
    EXPECT_NEAR(pad->batteryRing->fillAmount(), drone->batteryTimer / 90.f, 0.01f);
    EXPECT_NEAR(pad->batteryRing->fillAmount(), 0.5f, 0.02f);
}

// The level content's hook: the pad stands at the base's coin-drone point, counts among the
// base's buildings, and the base reads its drone's state.
TEST_F(CoinDroneTest, TheBaseHookBuildsThePadAtItsPointAndReadsTheDrone) {
    BuildBaseManager(nullptr, BaseType::Base1);
    BaseSettings settings;
    // 40 units from the fixture's pad at the origin, so that a character on one pad cannot touch
    // the other.
    settings.position = {0.f, 0.f, 40.f};
    BaseController* base = BuildBaseTemplate(nullptr, settings);
    BuildCoinDronePad(*world, base, false);
    CoinDroneBase* basePad = base->coinDroneBase.get();
    ASSERT_NE(basePad, nullptr);
    // Compared on the ground only; the pad and the tutorial point may differ in height.
    EXPECT_LT(glm::length(Flat(basePad->transform()->position()) -
                          Flat(base->TutorialPointCoinDrone()->position())),
              1e-4f);
    bool listed = false;
    // The hook must enter the pad's status in the base's list, through which the pad falls
    // together with the base.
    for (const auto& b : base->allBuildings) listed = listed || b.get() == basePad->status.get();
    EXPECT_TRUE(listed) << "the pad collapses with its base";
    CoinDrone* baseDrone = basePad->coinDrone.get();
    ASSERT_NE(baseDrone, nullptr);
    EXPECT_NEAR(baseDrone->transform()->position().y, 0.f, 1e-5f)
        << "the drone's root is on the ground";

    world->StepFrames(2);
    EXPECT_FALSE(base->IsCoinDroneAwake());
    player->transform()->SetPosition(basePad->transform()->position());
    ASSERT_TRUE(StepUntil([&] { return baseDrone->CurrentState() == States::Takeoff; }, 0.2f));
    EXPECT_TRUE(base->IsCoinDroneAwake());
    EXPECT_TRUE(BaseLinks::IsCoinDroneAwake(*base));
    // The character stands on the base's pad only, so a wake-up that reached every drone would
    // show here.
    EXPECT_EQ(drone->CurrentState(), States::Standby) << "the other pad's drone sleeps on";
}

// The game plays a copy of each level template: the copy's drone and pad are each other's, and
// they work without the template.
TEST_F(CoinDroneTest, ACopiedPadAndDroneWorkOnTheirOwn) {
    engine::GameObject* templates = world->CreateGameObject("Templates", scene);
    // Switched off before the level is built beneath it, so that nothing in the template ever
    // starts.
    templates->SetActive(false);
    engine::GameObject* level = world->CreateGameObject("Level", templates->transform());
    CoinDroneBase* tplPad =
        BuildCoinDronePadAt(*world, level->transform(), {-6.f, 0.f, 6.f}, nullptr);

    // Copied without a parent; under the inactive holder, SetActive(true) on the copy would not
    // make it run.
    engine::GameObject* copy = world->Instantiate(level, nullptr, false);
    copy->SetActive(true);
    CoinDroneBase* copyPad = copy->GetComponentInChildren<CoinDroneBase>();
    CoinDrone* copyDrone = copy->GetComponentInChildren<CoinDrone>();
    ASSERT_NE(copyPad, nullptr);
    ASSERT_NE(copyDrone, nullptr);
    EXPECT_NE(copyPad, tplPad);
    // The links between pad and drone must be redirected to the copies. Left pointing at the
    // template, the copied pad would wake a drone that never runs.
    EXPECT_EQ(copyPad->coinDrone.get(), copyDrone);
    EXPECT_EQ(copyDrone->droneBase.get(), copyPad);
    EXPECT_TRUE(copyDrone->verticalRoot->IsChildOf(copyDrone->transform()));
    ASSERT_EQ(copyDrone->blades.size(), 4u);
    EXPECT_TRUE(copyDrone->blades[0]->IsChildOf(copyDrone->transform()));

    world->StepFrames(2);
    player->transform()->SetPosition(copyPad->transform()->position());
    ASSERT_TRUE(StepUntil([&] { return copyDrone->CurrentState() == States::Takeoff; }, 0.2f));
    world->StepSeconds(0.6f);
    EXPECT_NEAR(copyDrone->verticalRoot->position().y, CoinDrone::droneTakeoffHeight, 1e-3f);
    // The fixture's own drone had left Intro for Standby after its first frames; the template's
    // has had no frame at all.
    EXPECT_EQ(tplPad->coinDrone->currentState, States::Intro) << "the template never runs";
}

// Level() is called from SetUp, when the object is fully built, so this override decides the level
// before the world and the drone's coin value are made. From a constructor the base version would
// be called.
class CoinDroneFirstLevelTest : public CoinDroneTest {
protected:
    int Level() const override { return 0; }
};

TEST_F(CoinDroneFirstLevelTest, OnTheFirstLevelEachGatheredCoinIsWorthTwice) {
    // The doubling is already in the drone's value per coin before it wakes: 2 * 7 = 14. The
    // single coin gathered below must then add exactly that, neither 7 nor 28.
    EXPECT_DOUBLE_EQ(drone->currencyAmountPerCoin, 2 * kCoinValue);
    DropCoin({8.f, 0.15f, 0.f});
    WakeAndLift();
    ASSERT_TRUE(StepUntil([&] { return Coins() > 0.0; }, 4.f));
    EXPECT_DOUBLE_EQ(Coins(), 2 * kCoinValue);
}
