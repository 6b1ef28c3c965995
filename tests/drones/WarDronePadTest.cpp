// Buying a war drone on its pad: the payment steps, what stops them, the saved progress
// across a restart, the drone given back, and the clean slate after a completed level.
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "characters/CharacterWarDronePositioning.h"
#include "characters/PaymentCoin.h"
#include "drones/WarDroneFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/text/GameTexts.h"
#include "toolkit/save/SaveKeys.h"

namespace {

constexpr int kWarDronePadId = 3;

float WarDronePadSavedPaid() {
    return engine::Prefs::GetFloat(SaveKeys::DroneAreaPaidAmount(kWarDronePadId), -1.f);
}
int WarDronePadSavedDrones() {
    return engine::Prefs::GetInt(SaveKeys::DroneAreaSpawnedDroneAmount(kWarDronePadId), -1);
}

}  // namespace

class WarDronePadTest : public WarDroneTest {
protected:
    // A pad of the price under the player's feet (or at `at`), started.
    WarDroneBase* Pad(float cost, const glm::vec3& at = glm::vec3(0.f)) {
        WarDronePadSettings s;
        s.droneCost = cost;
        s.id = kWarDronePadId;
        WarDroneBase* pad = BuildWarDronePadAt(*field.world, nullptr, at, s);
        field.world->StepFrames(1);
        return pad;
    }
    bool IsOpen(const WarDroneBase* pad) const {
        return pad->collider->enabled() && pad->canvas->gameObject()->activeSelf();
    }
    int PlayerDrones() const { return static_cast<int>(field.player->warDrones.size()); }
};

// Price 500: steps of 5. With 12 coins the player pays 5, 5, then the last 2, and stops; the
// 12 are kept, and a restarted level shows 488 to go.
TEST_F(WarDronePadTest, PaysInStepsOfAHundredthThenTheRestOfThePurseAndKeepsItForARestart) {
    field.Build();
    WarDroneBase* pad = Pad(500.f);
    EXPECT_FLOAT_EQ(pad->payAmount, 5.f);
    EXPECT_EQ(pad->remainingCoinText->text(), "500 <sprite=0>");
    field.SetCoins(12);
    const double balances[] = {7, 2, 0, 0};
    const float paid[] = {5, 10, 12, 12};
    for (int i = 0; i < 4; ++i) {
        pad->PayWithCoin();
        EXPECT_DOUBLE_EQ(field.Coins(), balances[i]) << "step " << i;
        EXPECT_FLOAT_EQ(pad->paidAmount, paid[i]) << "step " << i;
    }
    EXPECT_FLOAT_EQ(WarDronePadSavedPaid(), 12.f);
    EXPECT_EQ(pad->remainingCoinText->text(), "488 <sprite=0>");
    EXPECT_EQ(PlayerDrones(), 0);

    Restart();
    WarDroneBase* again = Pad(500.f);
    EXPECT_FLOAT_EQ(again->paidAmount, 12.f);
    EXPECT_EQ(again->remainingCoinText->text(), "488 <sprite=0>");
    EXPECT_NEAR(again->fillImage->fillAmount(), 12.f / 500.f, 1e-6f);
    EXPECT_TRUE(IsOpen(again));
}

// The last step charges only what is left of the price, and the drone is made and given to
// the player; the pad closes for good. With less than a step in the purse the player still
// pays no more than the price.
TEST_F(WarDronePadTest, TheLastStepChargesOnlyTheRemainderAndMakesTheDrone) {
    struct Case {
        double purse;
        double left;
    };
    for (const Case c : {Case{10, 8}, Case{3, 1}}) {
        SCOPED_TRACE("purse " + std::to_string(c.purse));
        engine::Prefs::DeleteAll();
        engine::Prefs::SetFloat(SaveKeys::DroneAreaPaidAmount(kWarDronePadId), 498.f);
        Restart();
        WarDroneBase* pad = Pad(500.f);
        field.SetCoins(c.purse);
        engine::LogCapture log;
        pad->PayWithCoin();
        // The sale is named in the log as information: a success is no error.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Ödendi"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_DOUBLE_EQ(field.Coins(), c.left);
        EXPECT_FLOAT_EQ(pad->paidAmount, 0.f);
        EXPECT_FLOAT_EQ(WarDronePadSavedPaid(), 0.f);
        EXPECT_EQ(WarDronePadSavedDrones(), 1);
        ASSERT_EQ(PlayerDrones(), 1);
        EXPECT_EQ(pad->SpawnedCount(), 1);
        EXPECT_FALSE(IsOpen(pad));
        WarDrone* drone = field.player->warDrones[0].get();
        ASSERT_NE(drone, nullptr);
        EXPECT_TRUE(drone->gameObject()->activeInHierarchy());
        EXPECT_EQ(drone->transform()->parent(), pad->droneSpawnPoint.get());
        EXPECT_LT(glm::distance(drone->transform()->position(), pad->droneSpawnPoint->position()),
                  1e-4f);
        EXPECT_EQ(drone->FollowTarget(), field.player->dronePositioning->GetDronePosition(0));
    }
}

// Standing on the pad with the finger off the glass in play, the first contact pays at once
// and every physics step after it: an affordable drone is paid in about two seconds. Then the
// bought drone flies to its slot beside the player.
TEST_F(WarDronePadTest, StandingOnThePadBuysTheDroneInAboutTwoSecondsAndItJoinsThePlayer) {
    field.Build();
    WarDroneBase* pad = Pad(500.f);
    field.SetCoins(1000);
    field.Play();
    field.world->StepSeconds(0.1f);
    EXPECT_LT(field.Coins(), 1000.0) << "the first contact pays at once";
    field.world->StepSeconds(1.8f);
    EXPECT_EQ(PlayerDrones(), 0);
    EXPECT_GT(field.Coins(), 500.0);
    field.world->StepSeconds(0.3f);
    ASSERT_EQ(PlayerDrones(), 1);
    EXPECT_DOUBLE_EQ(field.Coins(), 500.0);
    EXPECT_FALSE(IsOpen(pad));
    field.world->StepSeconds(1.f);
    EXPECT_DOUBLE_EQ(field.Coins(), 500.0) << "a pad sells one drone";

    // The player walks off; the drone follows to its slot.
    field.player->transform()->SetPosition({8.f, 0.f, 6.f});
    field.world->StepSeconds(3.f);
    WarDrone* drone = field.player->warDrones[0].get();
    engine::Transform* slot = field.player->dronePositioning->GetDronePosition(0);
    EXPECT_LT(glm::distance(drone->transform()->position(), slot->position()), 0.1f);
}

TEST_F(WarDronePadTest, NoPaymentWithAFingerOnTheGlassOutOfPlayOnABrokenOrClosedPadOrForAHelper) {
    enum class Block { Finger, NotPlaying, Broken, Unusable, Helper };
    for (Block block :
         {Block::Finger, Block::NotPlaying, Block::Broken, Block::Unusable, Block::Helper}) {
        SCOPED_TRACE(static_cast<int>(block));
        engine::Prefs::DeleteAll();
        Restart();
        WarDroneBase* pad = nullptr;
        if (block == Block::Helper) {
            // The player stands elsewhere; a carrier stands on the pad.
            field.player->transform()->SetPosition({20.f, 0.f, 0.f});
            engine::GameObject* helper =
                BuildCharacterTemplate(*field.world, CharacterType::CarrierAI);
            helper->SetActive(true);
            helper->transform()->SetPosition({0.f, 0.f, 0.f});
        }
        if (block == Block::Finger) {
            // Down before play begins: the touch is read in the frame's update, after its
            // physics steps.
            field.input->InjectTouch(0, engine::TouchPhase::Began, 900.f, 1500.f);
        }
        pad = Pad(500.f);
        field.SetCoins(100);
        if (block == Block::Broken) pad->status->Destroy(0.f, true);
        if (block == Block::Unusable) pad->SetUsable(false);
        if (block != Block::NotPlaying) field.Play();
        field.world->StepSeconds(1.f);
        EXPECT_DOUBLE_EQ(field.Coins(), 100.0);
        EXPECT_FLOAT_EQ(pad->paidAmount, 0.f);
        if (block == Block::Finger) {
            // Lifting the finger lets the payment run.
            field.input->InjectTouch(0, engine::TouchPhase::Ended, 900.f, 1500.f);
            field.world->StepSeconds(0.5f);
            EXPECT_LT(field.Coins(), 100.0);
        }
    }
}

TEST_F(WarDronePadTest, NoPaymentWithAnEmptyPurse) {
    field.Build();
    WarDroneBase* pad = Pad(500.f);
    field.Play();
    field.world->StepSeconds(1.f);
    EXPECT_DOUBLE_EQ(field.Coins(), 0.0);
    EXPECT_FLOAT_EQ(pad->paidAmount, 0.f);
    EXPECT_FLOAT_EQ(WarDronePadSavedPaid(), -1.f) << "nothing written without a payment";
}

// A restarted level gives the bought drones back, one every two seconds once play begins,
// without counting them again; the pad stays closed from the start.
TEST_F(WarDronePadTest, ARestartGivesTheBoughtDronesBackOnceThePlayBegins) {
    for (int saved : {1, 2}) {
        SCOPED_TRACE(saved);
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(SaveKeys::DroneAreaSpawnedDroneAmount(kWarDronePadId), saved);
        Restart();
        WarDroneBase* pad = Pad(500.f);
        field.SetCoins(1000);
        EXPECT_FALSE(IsOpen(pad));
        field.world->StepSeconds(1.f);
        EXPECT_EQ(PlayerDrones(), 0) << "not before play begins";
        field.Play();
        EXPECT_EQ(PlayerDrones(), 1);
        field.world->StepSeconds(1.9f);
        EXPECT_EQ(PlayerDrones(), 1);
        field.world->StepSeconds(0.2f);
        EXPECT_EQ(PlayerDrones(), saved);
        field.world->StepSeconds(3.f);
        EXPECT_EQ(PlayerDrones(), saved);
        EXPECT_EQ(WarDronePadSavedDrones(), saved);
        EXPECT_DOUBLE_EQ(field.Coins(), 1000.0) << "nothing is charged for a drone given back";
        EXPECT_FALSE(IsOpen(pad));
        if (saved == 2) {
            EXPECT_NE(field.player->warDrones[1]->FollowTarget(),
                      field.player->warDrones[0]->FollowTarget());
        }
    }
}

TEST_F(WarDronePadTest, ACompletedLevelClearsThePaymentAndTheDronesForTheNextLevel) {
    engine::Prefs::SetFloat(SaveKeys::DroneAreaPaidAmount(kWarDronePadId), 12.f);
    engine::Prefs::SetInt(SaveKeys::DroneAreaSpawnedDroneAmount(kWarDronePadId), 1);
    field.Build();
    Pad(500.f);
    field.Play();
    ASSERT_EQ(PlayerDrones(), 1);
    GameManager::OnLevelComplete.Invoke();
    EXPECT_FLOAT_EQ(WarDronePadSavedPaid(), 0.f);
    EXPECT_EQ(WarDronePadSavedDrones(), 0);

    Restart();
    WarDroneBase* next = Pad(500.f);
    field.Play();
    field.world->StepSeconds(3.f);
    EXPECT_EQ(PlayerDrones(), 0);
    EXPECT_TRUE(IsOpen(next));
    field.player->transform()->SetPosition({20.f, 0.f, 0.f});  // off the pad: the price
    field.world->StepSeconds(0.2f);
    EXPECT_EQ(next->remainingCoinText->text(), "500 <sprite=0>");
}

// A base's pad stands on its war-drone point and is one of its buildings, so it collapses
// with the base; each base's pad keeps its own saved values.
TEST_F(WarDronePadTest, EachBaseHasItsPadOnItsWarDronePointAmongItsBuildings) {
    field.Build(false);
    std::set<int> ids;
    for (BaseType type : {BaseType::Base1, BaseType::Base2}) {
        BaseSettings settings;
        settings.baseType = type;
        settings.position = {0.f, 0.f, type == BaseType::Base1 ? 6.f : -24.f};
        BaseController* base = BuildBaseTemplate(nullptr, settings);
        BuildWarDronePad(*field.world, base, type == BaseType::Base2);
        WarDroneBase* pad = base->gameObject()->GetComponentInChildren<WarDroneBase>(true);
        ASSERT_NE(pad, nullptr);
        EXPECT_LT(glm::distance(pad->transform()->position(), base->tpWarDrone->position()), 1e-4f);
        ASSERT_TRUE(pad->status);
        bool listed = false;
        for (const auto& b : base->allBuildings) listed = listed || b.get() == pad->status.get();
        EXPECT_TRUE(listed);
        EXPECT_GT(pad->droneCost, 0.f);
        ASSERT_TRUE(pad->warDroneTemplate);
        EXPECT_FALSE(pad->warDroneTemplate->gameObject()->activeSelf());
        EXPECT_EQ(pad->warDroneTemplate->barrelTips.size(), 2u) << "a gunship with two barrels";
        ids.insert(pad->id);
    }
    EXPECT_EQ(ids.size(), 2u);
}

// The second way to pay, which no character uses today: handed-over items stack on the pad's
// points like boxes at a turret, and spending the last one makes the drone.
TEST_F(WarDronePadTest, AHandedOverResourceStacksOnThePadAndBuysTheDrone) {
    field.Build();
    WarDroneBase* pad = Pad(500.f, {0.f, 0.f, 0.f});
    for (float x : {-1.f, 1.f}) pad->stackPoints.emplace_back(field.Point({x, 0.f, -1.f}));
    EXPECT_EQ(pad->GetStackPos(), glm::vec3(-1.f, 0.f, -1.f));
    EXPECT_EQ(pad->GetStackPos(), glm::vec3(1.f, 0.f, -1.f));
    EXPECT_EQ(pad->GetStackPos(), glm::vec3(-1.f, 2.f, -1.f)) << "the next layer up";
    PaymentCoin* item = ObjectPooler::GetPooledObject<PaymentCoin>();
    ASSERT_NE(item, nullptr);
    pad->GiveResource(item);
    pad->PayWithResource();
    EXPECT_FALSE(item->IsActive()) << "the item is spent";
    EXPECT_EQ(PlayerDrones(), 1);
    EXPECT_EQ(WarDronePadSavedDrones(), 1);
    EXPECT_FALSE(IsOpen(pad));
    pad->PayWithResource();  // nothing left to spend
    EXPECT_EQ(PlayerDrones(), 1);
}

// A pad that takes nothing from the player standing on it says why on its label: an empty
// purse, a finger on the glass, a broken or switched-off pad; a sold pad shows its label,
// "sold", only while the player stands on it. Stepping off puts the price back (or hides the
// sold pad's label again).
TEST_F(WarDronePadTest, APadThatTakesNothingSaysWhyWhileThePlayerStandsOnIt) {
    enum class Why { NoCoins, Finger, Broken, Unusable, Sold };
    const std::pair<Why, const char*> cases[] = {
        {Why::NoCoins, CoinPayArea::NoCoinsText}, {Why::Finger, CoinPayArea::LiftToPayText},
        {Why::Broken, CoinPayArea::LockedText},   {Why::Unusable, CoinPayArea::LockedText},
        {Why::Sold, CoinPayArea::SoldText},
    };
    for (const auto& [why, key] : cases) {
        SCOPED_TRACE(key);
        engine::Prefs::DeleteAll();
        Restart();
        // The player starts off the pad.
        field.player->transform()->SetPosition({20.f, 0.f, 0.f});
        if (why == Why::Finger)
            field.input->InjectTouch(0, engine::TouchPhase::Began, 900.f, 1500.f);
        WarDroneBase* pad = Pad(500.f);
        field.SetCoins(why == Why::NoCoins ? 0.0 : 600.0);
        if (why == Why::Broken) pad->status->Destroy(0.f, true);
        if (why == Why::Unusable) pad->SetUsable(false);
        field.Play();
        if (why == Why::Sold) {
            field.player->transform()->SetPosition({0.f, 0.f, 0.f});
            field.world->StepSeconds(2.5f);
            ASSERT_EQ(PlayerDrones(), 1);
            field.player->transform()->SetPosition({20.f, 0.f, 0.f});
            field.world->StepSeconds(0.2f);
            EXPECT_FALSE(pad->canvas->gameObject()->activeSelf()) << "a sold pad hides its price";
        }
        const double before = field.Coins();
        field.player->transform()->SetPosition({0.f, 0.f, 0.f});
        field.world->StepSeconds(0.5f);
        EXPECT_TRUE(pad->canvas->gameObject()->activeInHierarchy());
        EXPECT_EQ(pad->remainingCoinText->text(), GameTexts::Get(key));
        EXPECT_NE(pad->remainingCoinText->text(), key) << "the table has no text for it";
        EXPECT_DOUBLE_EQ(field.Coins(), before) << "paid all the same";

        field.player->transform()->SetPosition({20.f, 0.f, 0.f});
        field.world->StepSeconds(0.2f);
        if (why == Why::Sold) {
            EXPECT_FALSE(pad->canvas->gameObject()->activeSelf());
        } else {
            EXPECT_EQ(pad->ShownRefusal(), nullptr);
            EXPECT_EQ(pad->remainingCoinText->text(), "500 <sprite=0>");
        }
        if (why == Why::Finger)
            field.input->InjectTouch(0, engine::TouchPhase::Ended, 900.f, 1500.f);
    }
}
