// The nuclear strike: its price and payment steps at the pad, what stops a payment, the pads of
// several bases sharing the saved amount, damaged saves, the warhead's flight, and the launch
// through its cameras to the level's completion.
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "NukeFixture.h"
#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/text/GameTexts.h"

namespace {

struct NukeCostCase {
    int level;
    float cost;
};

struct NukeTextCase {
    float remaining;
    const char* text;
};

}  // namespace

TEST(NukePrice, GrowsBy2000CoinsALevelFrom4000) {
    const NukeCostCase cases[] = {{0, 4000.f}, {1, 6000.f}, {5, 14000.f}, {-3, 4000.f}};
    for (const NukeCostCase& c : cases) {
        EXPECT_FLOAT_EQ(NukeBaseController::NukeCostForLevel(c.level), c.cost)
            << "level " << c.level;
    }
}

TEST(NukePrice, RemainingTextIsWholeCoinsAndTheIcon) {
    const NukeTextCase cases[] = {
        {3900.f, "3900 <sprite=0>"}, {3899.6f, "3900 <sprite=0>"},
        {10.4f, "10 <sprite=0>"},    {0.f, "0 <sprite=0>"},
        {-5.f, "0 <sprite=0>"},      {std::numeric_limits<float>::quiet_NaN(), "0 <sprite=0>"}};
    for (const NukeTextCase& c : cases) {
        EXPECT_EQ(NukeBaseController::RemainingText(c.remaining), c.text) << c.remaining;
    }
}

TEST_F(NukeTest, APlayerHolding100CoinsPays40Then40Then20AndStops) {
    Build();
    EXPECT_FLOAT_EQ(pad->nukeCost, 4000.f);
    EXPECT_FLOAT_EQ(pad->payAmount, 40.f);
    EXPECT_EQ(Text(), "4000 <sprite=0>");
    SetCoins(100);
    PlacePlayer(pad->transform()->position());
    std::vector<double> balances{Coins()};
    for (int i = 0; i < 60; ++i) {
        world->StepFrames(1);
        if (Coins() != balances.back()) balances.push_back(Coins());
    }
    EXPECT_EQ(balances, (std::vector<double>{100, 60, 20, 0}));
    EXPECT_FLOAT_EQ(pad->paidAmount, 100.f);
    EXPECT_FLOAT_EQ(Saved(), 100.f);
    // The purse is empty and the player still stands there: the label says why nothing is
    // taken; stepping off shows what is left.
    EXPECT_EQ(Text(), GameTexts::Get(NukeBaseController::NoCoinsText));
    PlacePlayer(pad->transform()->position() + glm::vec3(8.f, 0.f, 0.f));
    world->StepFrames(5);
    EXPECT_EQ(Text(), "3900 <sprite=0>");
    EXPECT_FLOAT_EQ(pad->fillImage->fillAmount(), 100.f / 4000.f);
    EXPECT_FALSE(pad->isRocketLaunchSequenceStarted);
    // Stepping on is logged once per visit, as information, however many steps are paid.
    EXPECT_EQ(girdiCount, 1);
    PlacePlayer(pad->transform()->position());
    world->StepFrames(30);
    EXPECT_EQ(girdiCount, 2);
    EXPECT_EQ(girdiAtOtherLevels, 0);
}

TEST_F(NukeTest, AFingerOnTheScreenStopsThePaymentAndLiftingItResumes) {
    Build();
    SetCoins(1000);
    Touch(engine::TouchPhase::Began);
    world->StepFrames(2);  // the input readings follow the finger at the next frame
    PlacePlayer(pad->transform()->position());
    world->StepFrames(30);
    EXPECT_DOUBLE_EQ(Coins(), 1000.0) << "no payment while a finger is down";
    EXPECT_FLOAT_EQ(pad->paidAmount, 0.f);
    EXPECT_EQ(Text(), GameTexts::Get(NukeBaseController::LiftToPayText))
        << "the pad says why it takes nothing";
    Touch(engine::TouchPhase::Ended);
    world->StepFrames(10);
    EXPECT_LT(Coins(), 1000.0);
    EXPECT_FLOAT_EQ(pad->paidAmount, static_cast<float>(1000.0 - Coins()));
    EXPECT_NE(Text().find("<sprite=0>"), std::string::npos) << "the price shows again: " << Text();
}

// Standing on the pad with an empty purse: nothing is taken and the pad says so; stepping off
// brings the price back.
TEST_F(NukeTest, AnEmptyPurseIsToldOnThePad) {
    Build();
    SetCoins(0);
    PlacePlayer(pad->transform()->position());
    world->StepFrames(10);
    EXPECT_FLOAT_EQ(pad->paidAmount, 0.f);
    EXPECT_EQ(Text(), GameTexts::Get(NukeBaseController::NoCoinsText));
    PlacePlayer(pad->transform()->position() + glm::vec3(8.f, 0.f, 0.f));
    world->StepFrames(5);
    EXPECT_EQ(Text(), "4000 <sprite=0>");
}

TEST_F(NukeTest, TheLastStepChargesOnlyTheRestAndStartsTheLaunch) {
    engine::Prefs::SetFloat("NukePaidAmount", 3990.f);
    Build();
    EXPECT_EQ(Text(), "10 <sprite=0>");
    SetCoins(100);
    PlacePlayer(pad->transform()->position());
    ASSERT_TRUE(StepUntil(1.f, [&] { return pad->isRocketLaunchSequenceStarted; }));
    world->StepFrames(10);
    EXPECT_DOUBLE_EQ(Coins(), 90.0);
    EXPECT_FLOAT_EQ(Saved(), 4000.f) << "the whole price stays saved until the level completes";
    EXPECT_TRUE(player->isNukeTriggered);
    EXPECT_FALSE(player->isMovable);
    EXPECT_FALSE(pad->remainingCoinText->gameObject()->activeSelf());
}

// Each row is one reason for the pad to take nothing from a player holding coins.
TEST_F(NukeTest, NothingIsPaidOutsidePlayOffThePadForAHelperOrWhenClosed) {
    struct Case {
        const char* what;
        std::function<void(NukeTest&)> arrange;
    };
    const Case cases[] = {
        {"the main menu", [](NukeTest&) { GameManager::SetCurrentState(GameStates::MainMenu); }},
        {"a helper on the pad",
         [](NukeTest& t) {
             t.PlacePlayer(kOffPad);
             engine::GameObject* helper = t.world->CreateGameObject("Helper");
             helper->SetTag("Character");
             helper->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
             helper->AddComponent<engine::CapsuleCollider>()->SetIsTrigger(true);
             helper->transform()->SetPosition(t.pad->transform()->position());
         }},
        {"a pad not usable", [](NukeTest& t) { t.pad->SetUsable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Build();
        SetCoins(500);
        PlacePlayer(pad->transform()->position());
        c.arrange(*this);
        world->StepFrames(30);
        EXPECT_DOUBLE_EQ(Coins(), 500.0);
        EXPECT_FLOAT_EQ(pad->paidAmount, 0.f);
        EXPECT_FLOAT_EQ(Saved(), -1.f) << "nothing saved";
    }
}

// Every base has a pad; they share one saved amount. Paying at one moves the others' rings and
// labels, a lost base's pad takes nothing and hides its price, and the pad of the base the
// player falls back to carries on from the shared amount.
TEST_F(NukeTest, ThePadsOfEveryBaseShareTheSavedAmount) {
    Build(false);
    BaseSettings front;
    front.baseType = BaseType::Base1;
    front.position = {0.f, 0.f, 0.f};
    BaseController* base1 = BuildBaseTemplate(nullptr, front);
    NukeBaseController* pad1 = AddPad({0.f, 0.f, -8.f}, base1);
    NukeBaseController* pad2 = AddPad({0.f, 0.f, -38.f});
    world->StepFrames(2);
    SetCoins(100);
    PlacePlayer(pad1->transform()->position());
    world->StepFrames(30);
    EXPECT_FLOAT_EQ(pad1->paidAmount, 100.f);
    EXPECT_FLOAT_EQ(pad2->paidAmount, 100.f);
    EXPECT_EQ(Text(pad2), "3900 <sprite=0>");
    EXPECT_FLOAT_EQ(pad2->fillImage->fillAmount(), 100.f / 4000.f);

    // Base1 falls: its pad closes and hides its price.
    base1->SetIsDestroyed(true);
    SetCoins(1000);
    world->StepFrames(30);
    EXPECT_DOUBLE_EQ(Coins(), 1000.0);
    EXPECT_FALSE(pad1->priceVisual->activeSelf());
    EXPECT_TRUE(pad2->priceVisual->activeSelf());

    // At the pad behind, the payment carries on from 100.
    PlacePlayer(pad2->transform()->position());
    world->StepFrames(6);
    const double paidHere = 1000.0 - Coins();
    EXPECT_GT(paidHere, 0.0);
    EXPECT_FLOAT_EQ(pad2->paidAmount, static_cast<float>(100.0 + paidHere));
    EXPECT_FLOAT_EQ(Saved(), pad2->paidAmount);

    // A pad made later (the game started again) shows the same amount.
    NukeBaseController* late = AddPad({40.f, 0.f, 0.f});
    world->StepFrames(1);
    EXPECT_FLOAT_EQ(late->paidAmount, pad2->paidAmount);
    EXPECT_EQ(Text(late), Text(pad2));
}

TEST_F(NukeTest, ADamagedSavedAmountStartsFromZeroWithAnError) {
    for (float saved : {std::numeric_limits<float>::quiet_NaN(), -50.f}) {
        SCOPED_TRACE(saved);
        TearDown();
        SetUp();
        engine::Prefs::SetFloat("NukePaidAmount", saved);
        Build();
        EXPECT_FLOAT_EQ(pad->paidAmount, 0.f);
        EXPECT_EQ(Text(), "4000 <sprite=0>");
        bool named = false;
        for (const std::string& e : errors)
            named = named || e.find("\"NukePaidAmount\"") != std::string::npos;
        EXPECT_TRUE(named) << "an error names the damaged key";
    }
}

// The whole price saved (the game was left during a launch): stepping on the pad launches
// again, even without coins, and charges nothing more.
TEST_F(NukeTest, AFullyPaidPriceLaunchesWithoutChargingAgain) {
    engine::Prefs::SetFloat("NukePaidAmount", 4000.f);
    Build();
    EXPECT_EQ(Text(), "0 <sprite=0>");
    SetCoins(0);
    PlacePlayer(pad->transform()->position());
    ASSERT_TRUE(StepUntil(1.f, [&] { return pad->isRocketLaunchSequenceStarted; }));
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    EXPECT_TRUE(player->isNukeTriggered);
}

// From the launcher's launch pose the builder's speeds bring the warhead down on targets all
// around it, near and far; a warhead that cannot steer still ends its flight below the ground.
TEST_F(NukeTest, TheWarheadLandsOnItsTargetWhereverItIs) {
    Build();
    NukeWarhead* warhead = pad->warhead.get();
    ASSERT_NE(warhead, nullptr);
    EXPECT_FALSE(warhead->IsFlying()) << "hidden until launched";
    const glm::vec3 launcher = pad->rotationRootY->position();
    const glm::vec3 offsets[] = {
        {5.f, 0.f, 31.f}, {0.f, 0.f, 8.f}, {25.f, 0.f, 0.f}, {-12.f, 0.f, -20.f}, {3.f, 0.f, 60.f}};
    for (const glm::vec3& offset : offsets) {
        SCOPED_TRACE(testing::Message() << offset.x << "," << offset.z);
        glm::vec3 aim = launcher + offset;
        aim.y = 0.5f;
        pad->nukeLaunchTargetPoint->SetPosition(aim);
        // The launch pose: facing the target, tilted up 45 degrees.
        pad->rotationRootY->SetRotation(
            engine::LookRotation(glm::normalize(glm::vec3(offset.x, 0.f, offset.z))));
        pad->rotationRootX->SetLocalRotation(engine::Euler(-45.f, 0.f, 0.f));
        warhead->transform()->SetLocalPositionAndRotation({0.f, 0.35f, 0.f},
                                                          glm::quat(1.f, 0.f, 0.f, 0.f));
        int hits = 0;
        engine::Subscription sub = warhead->OnTargetHit.Subscribe([&] { ++hits; });
        warhead->LaunchNuke(pad->nukeLaunchTargetPoint.get());
        float flown = 0.f;
        while (!warhead->FlightStep(1.f / 60.f) && flown < 20.f) flown += 1.f / 60.f;
        EXPECT_LT(flown, 20.f) << "the flight never ended";
        EXPECT_EQ(hits, 1);
        EXPECT_FALSE(warhead->IsFlying());
        const glm::vec3 end = warhead->transform()->position();
        EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(aim.x, aim.z)), 1.5f)
            << "landed at " << end.x << "," << end.y << "," << end.z;
    }

    // No steering, nose down: it never nears the target but ends at the ground.
    warhead->aimSpeed = 0.f;
    warhead->transform()->SetPositionAndRotation({0.f, 3.f, 0.f}, engine::Euler(30.f, 0.f, 0.f));
    pad->nukeLaunchTargetPoint->SetPosition({0.f, 40.f, 200.f});
    warhead->LaunchNuke(pad->nukeLaunchTargetPoint.get());
    float flown = 0.f;
    while (!warhead->FlightStep(1.f / 60.f) && flown < 20.f) flown += 1.f / 60.f;
    EXPECT_LT(flown, 20.f);
    EXPECT_LT(warhead->transform()->position().y, 0.f);
}

// The whole strike: paid at the pad, the launch view while the launcher turns and tilts, the
// warhead view while it flies, the watch view and the shake after the impact; the nuke wave
// pours out meanwhile, gives nothing and cannot kill the player; at the end every zombie is
// dead, the level is complete and the saved payment is cleared.
TEST_F(NukeTest, TheLaunchRunsThroughItsViewsAndCompletesTheLevel) {
    engine::Prefs::SetFloat("NukePaidAmount", 3960.f);
    Build();
    MakeNest();
    SetCoins(500);
    PlacePlayer(pad->transform()->position());
    ASSERT_TRUE(StepUntil(1.f, [&] { return pad->isRocketLaunchSequenceStarted; }));
    const int launchFrame = static_cast<int>(engine::Time::frameCount());
    const double coinsAtLaunch = Coins();
    EXPECT_DOUBLE_EQ(coinsAtLaunch, 460.0);

    struct View {
        CameraType type;
        int frame;
    };
    std::vector<View> views{{CameraManager::Instance()->currentCameraType, launchFrame}};
    int maxAlive = 0, completedFrame = -1, standingAtEnd = 0;
    bool sawFlight = false, killedPlayer = false;
    float yawError = 1.f, pitchAtWarhead = 0.f, shakeAtEnd = -1.f;
    const glm::vec3 target = pad->nukeLaunchTargetPoint->position();
    for (int i = 0; i < 60 * 20 && completedFrame < 0; ++i) {
        world->StepFrames(1);
        const CameraType now = CameraManager::Instance()->currentCameraType;
        if (now != views.back().type) {
            views.push_back({now, static_cast<int>(engine::Time::frameCount())});
            if (now == CameraType::NukeWarhead) {
                glm::vec3 f = pad->rotationRootY->forward();
                glm::vec3 d = target - pad->rotationRootY->position();
                f.y = d.y = 0.f;
                yawError = 1.f - glm::dot(glm::normalize(f), glm::normalize(d));
                pitchAtWarhead = pad->rotationRootX->localEulerAngles().x;
            }
        }
        maxAlive = std::max(maxAlive, AliveCount());
        sawFlight = sawFlight || pad->warhead->IsFlying();
        if (i == 120) {
            // A zombie's blow during the launch.
            player->TakeDamage();
        }
        if (player->CurrentState() == CharacterHandler::States::Die) killedPlayer = true;
        if (GameManager::CurrentState() == GameStates::LevelCompleted) {
            completedFrame = static_cast<int>(engine::Time::frameCount());
            if (auto* noise = CameraManager::Instance()->currentShake())
                shakeAtEnd = noise->amplitudeGain;
            // The strike itself kills them, in the frame of the completion.
            for (const auto& e : manager->aliveEnemies) {
                if (e && e->CurrentState() != EnemyController::States::Die) ++standingAtEnd;
            }
        }
    }
    ASSERT_GT(completedFrame, 0) << "the level was never completed";
    world->StepFrames(2);

    std::vector<CameraType> order;
    for (const View& v : views) order.push_back(v.type);
    EXPECT_EQ(order, (std::vector<CameraType>{CameraType::NukeLaunch, CameraType::NukeWarhead,
                                              CameraType::NukeWatch}));
    ASSERT_EQ(views.size(), 3u);
    // Launch view for 2 s, aim, then 2 s more before the warhead view.
    EXPECT_NEAR((views[1].frame - launchFrame) / 60.0, 4.0, 0.05);
    // The watch view 1.75 s + 0.5 s before the end.
    EXPECT_NEAR((completedFrame - views[2].frame) / 60.0, 2.25, 0.05);
    EXPECT_LT(yawError, 1e-3f) << "the launcher faces its target";
    EXPECT_NEAR(pitchAtWarhead, 315.f, 0.5f) << "tilted up 45 degrees";
    EXPECT_TRUE(sawFlight);
    EXPECT_NEAR(shakeAtEnd, 0.2f * (1.f - 0.5f / 4.f), 0.01f) << "0.5 s into a 4 s shake";
    EXPECT_TRUE(pad->nukeParticle->isPlaying());

    EXPECT_EQ(maxAlive, manager->nukeWave.Waves.front().TotalSpawnAmount())
        << "the whole nuke wave poured out";
    EXPECT_EQ(standingAtEnd, 0);
    EXPECT_EQ(AliveCount(), 0);
    EXPECT_FALSE(killedPlayer);
    EXPECT_DOUBLE_EQ(Coins(), coinsAtLaunch) << "nuke-wave zombies give nothing";
    EXPECT_FLOAT_EQ(Saved(), 0.f);
}

// The level content's hook: a pad at the base's nuke point, tied to the base, its warhead
// aimed at the field in front of the base's wall.
TEST_F(NukeTest, EveryBaseGetsAPadAtItsNukePointAimedAtTheFieldBeforeItsWall) {
    Build(false);
    for (BaseType type : {BaseType::Base1, BaseType::Base3}) {
        SCOPED_TRACE(ToString(type));
        BaseSettings settings;
        settings.baseType = type;
        settings.isLastBase = type == BaseType::Base3;
        settings.position = {0.f, 0.f, type == BaseType::Base1 ? 6.f : -54.f};
        BaseController* base = BuildBaseTemplate(nullptr, settings);
        WallSettings wall;
        wall.baseType = type;
        BuildWallTemplate(nullptr, wall, base);
        BuildNukePad(*world, base, settings.isLastBase);
        auto* built = base->gameObject()->GetComponentInChildren<NukeBaseController>();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->baseController.get(), base);
        EXPECT_LT(
            glm::distance(built->transform()->position(), base->TutorialPointNuke()->position()),
            1e-4f);
        const glm::vec3 wallAt = base->Wall()->transform()->position();
        const glm::vec3 target = built->nukeLaunchTargetPoint->position();
        EXPECT_NEAR(target.z, wallAt.z + kNukeTargetBeforeWall, 1e-3f);
        EXPECT_NEAR(target.x, wallAt.x, 1e-3f);
    }
}
