/*
 * Checks how a helper pay area turns coins into a carrier or a turret shooter. The step size and
 * the label text are tested straight on HelperPayment with tables of numbers; the rest build a
 * level, put the player on an area, step the world and compare coins, paid amount, label, helpers
 * and saved values. Prefs carry state from one level build to the next: a test that starts from an
 * earlier save writes them before the level is built, and Rebuild plays the part of a restart.
 * Payments run on world time, so the wait after PlacePlayer has to cover the sale being tested.
 */
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "bases/HelperPayment.h"
#include "characters/CharacterIKController.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/visual/ProceduralRig.h"
#include "game/text/GameTexts.h"
#include "support/PayAreaFixture.h"
#include "toolkit/save/SaveKeys.h"

namespace {

// The result is the smallest of the step, the coins and the price minus what is paid, with zero as
// the floor. With 149 of 150 paid, 1.0 is left, which is under the step of 1.5, so 1.0 is taken. A
// NaN balance has to give 0, or the NaN would spread into the sums built on it.
TEST(HelperPaymentStep, TakesAStepTheRemainderOrEveryCoinLeft) {
    struct Case {
        double coins;
        float paid;
        double expected;
    };
    // A price of 150 is paid in steps of 1.5.
    const Case cases[] = {
        {100.0, 0.f, 1.5},    // a full step
        {100.0, 149.f, 1.0},  // only what is left of the price
        {0.2, 10.5f, 0.2},    // fewer coins than a step: all of them
        {0.0, 10.5f, 0.0},    // no coins: nothing
        {-5.0, 10.5f, 0.0},   // a debt pays nothing
        {100.0, 150.f, 0.0},  // nothing left to pay
        {std::nan(""), 0.f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "coins " << c.coins << " paid " << c.paid);
        // The comparison allows a few units in the last place of a double, so a balance of 0.2 has
        // to come back as the double 0.2. A trip through float would give about 0.200000003 and
        // fail.
        EXPECT_DOUBLE_EQ(HelperPayment::StepAmount(c.coins, 1.5f, c.paid, 150.f), c.expected);
    }
}

TEST(HelperPaymentText, ShowsTheRoundedRemainderWithTheCoinIcon) {
    // Halves go up: 42.5 shows 43, where rounding to even would give 42. A remainder of -0.2 has
    // to read 0, without a minus sign.
    const std::pair<float, const char*> cases[] = {
        {42.6f, "43 <sprite=0>"},  {42.5f, "43 <sprite=0>"}, {42.4f, "42 <sprite=0>"},
        {150.f, "150 <sprite=0>"}, {0.2f, "0 <sprite=0>"},   {-0.2f, "0 <sprite=0>"},
    };
    for (const auto& [remaining, text] : cases) {
        EXPECT_EQ(HelperPayment::RemainingText(remaining), text) << remaining;
    }
}

// At 1.5 coins a step and 50 steps a second, 150 coins take 100 steps, or two seconds of standing.
// The waits follow from that: one second ends mid-payment, two more pass the sale with time to
// spare. The balance goes from 400 to 250 and, after the second visit, to 100.
TEST_F(PayAreaTest, StandingOnTheAreaBuysOneCarrierPerVisit) {
    BuildLevel();
    SetCoins(400.0);
    world->StepSeconds(0.6f);  // the carrier area starts half a second in
    EXPECT_EQ(carrierArea->remainingCoinText->text(), "150 <sprite=0>");
    EXPECT_TRUE(carrierArea->regularVisual->gameObject()->activeSelf());

    PlacePlayer(CarrierAreaPosition());
    world->StepSeconds(1.f);
    // Half-way: 1.5 coins a physics step, saved as it goes, the ring and label follow.
    EXPECT_GT(carrierArea->paidAmount, 60.f);
    // One second is about 50 steps, so 75 coins; the bounds leave ten steps of slack on either
    // side for when the payment starts.
    EXPECT_LT(carrierArea->paidAmount, 90.f);
    EXPECT_NEAR(Coins(), 400.0 - carrierArea->paidAmount, 1e-3);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(SaveKeys::CarrierAreaPaidAmount(1), -1.f),
                    carrierArea->paidAmount);
    EXPECT_NEAR(carrierArea->fillImage->fillAmount(), carrierArea->paidAmount / 150.f, 1e-5);
    EXPECT_EQ(carrierArea->remainingCoinText->text(),
              HelperPayment::RemainingText(150.f - carrierArea->paidAmount));
    EXPECT_TRUE(Helpers(CharacterType::CarrierAI).empty());

    world->StepSeconds(2.f);
    ASSERT_EQ(Helpers(CharacterType::CarrierAI).size(), 1u);
    EXPECT_NEAR(Coins(), 250.0, 1e-3);
    EXPECT_FLOAT_EQ(carrierArea->paidAmount, 0.f);
    // The fallback of -1 tells a stored zero from a missing key. The sale has to save the reset,
    // or a restart would load a payment that has already been spent on a carrier.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(SaveKeys::CarrierAreaPaidAmount(1), -1.f), 0.f);
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), -1), 1);
    // Still on the area after the sale: it says how to buy the next one.
    EXPECT_EQ(carrierArea->remainingCoinText->text(), GameTexts::Get(CoinPayArea::StepOffText));
    EXPECT_FALSE(carrierArea->regularVisual->gameObject()->activeSelf());
    CharacterHandler* carrier = Helpers(CharacterType::CarrierAI)[0];
    // These compare pointers, so a carrier tied to the objects of some other base or area would
    // fail even if it looked the same.
    EXPECT_EQ(carrier->carrierFactoryTarget.get(), factory);
    EXPECT_EQ(carrier->baseController.get(), base);
    EXPECT_EQ(carrier->aiMidPoint.get(), carrierArea->aiMidPoint.get());

    // Still standing there: no second sale until the player steps off.
    world->StepSeconds(3.f);
    EXPECT_EQ(Helpers(CharacterType::CarrierAI).size(), 1u);
    EXPECT_NEAR(Coins(), 250.0, 1e-3);

    // Leaving ends the visit. The label goes back to the full price, and the next arrival may buy
    // again.
    PlacePlayer(kPlayerAway);
    world->StepSeconds(0.2f);
    EXPECT_EQ(carrierArea->remainingCoinText->text(), "150 <sprite=0>");
    PlacePlayer(CarrierAreaPosition());
    world->StepSeconds(3.f);
    EXPECT_EQ(Helpers(CharacterType::CarrierAI).size(), 2u);
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), -1), 2);
    EXPECT_NEAR(Coins(), 100.0, 1e-3);
}

TEST_F(PayAreaTest, RunningOutOfCoinsKeepsThePartialAmountAcrossARestart) {
    BuildLevel();
    SetCoins(10.7);
    world->StepSeconds(0.6f);
    PlacePlayer(CarrierAreaPosition());
    world->StepSeconds(2.f);
    // Seven steps of 1.5, then the last 0.2; after that nothing happens.
    EXPECT_NEAR(carrierArea->paidAmount, 10.7f, 1e-4);
    // The last step takes the whole balance instead of a rounded amount, so the coins land on
    // exactly zero and no tiny residue is left to pay with.
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    EXPECT_EQ(carrierArea->remainingCoinText->text(), GameTexts::Get(CoinPayArea::NoCoinsText));
    EXPECT_TRUE(Helpers(CharacterType::CarrierAI).empty());
    PlacePlayer(kPlayerAway);
    world->StepSeconds(0.2f);
    // 150 - 10.7 leaves 139.3, which is shown as 139.
    EXPECT_EQ(carrierArea->remainingCoinText->text(), "139 <sprite=0>");

    // The coins had already reached zero, so the 10.7 found in the new level has to come from the
    // save and not from a fresh payment.
    Rebuild();
    world->StepSeconds(0.6f);
    EXPECT_NEAR(carrierArea->paidAmount, 10.7f, 1e-4);
    EXPECT_NEAR(carrierArea->fillImage->fillAmount(), 10.7f / 150.f, 1e-5);
    EXPECT_EQ(carrierArea->remainingCoinText->text(), "139 <sprite=0>");
}

TEST_F(PayAreaTest, PaymentsWaitForTheFingerToLiftAndForPlay) {
    BuildLevel(false);
    SetCoins(400.0);
    world->StepSeconds(0.6f);
    PlacePlayer(CarrierAreaPosition());
    world->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(carrierArea->paidAmount, 0.f) << "paid in the main menu";

    // The finger goes down while the menu is still up, and play begins under it. In the other
    // order a payment step could run between EnterGameplay and the touch, and the zero below would
    // no longer test the finger.
    Touch(engine::TouchPhase::Began);
    world->StepFrames(1);
    Touch(engine::TouchPhase::Stationary);
    EnterGameplay();
    world->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(carrierArea->paidAmount, 0.f) << "paid under a finger";

    Touch(engine::TouchPhase::Ended);
    world->StepSeconds(0.5f);
    EXPECT_GT(carrierArea->paidAmount, 0.f);
}

TEST_F(PayAreaTest, BoughtCarriersComeBackTwoSecondsApartOnceInPlay) {
    // The saved count is what brings carriers back, so it has to be in place before the level is
    // built.
    engine::Prefs::SetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), 2);
    BuildLevel(false);
    world->StepSeconds(2.f);
    EXPECT_TRUE(Helpers(CharacterType::CarrierAI).empty()) << "came back before play";
    // The regular visual is shown while no carrier has been bought; with two in the save it is
    // hidden from the start, even before they return.
    EXPECT_FALSE(carrierArea->regularVisual->gameObject()->activeSelf());

    EnterGameplay();
    world->StepSeconds(0.1f);
    EXPECT_EQ(Helpers(CharacterType::CarrierAI).size(), 1u);
    // The first carrier returns at once and the second two seconds later. This check falls 1.9 s
    // into play and the next one at 2.1 s, so a gap that is clearly shorter or longer fails one of
    // them.
    world->StepSeconds(1.8f);
    EXPECT_EQ(Helpers(CharacterType::CarrierAI).size(), 1u);
    world->StepSeconds(0.2f);
    EXPECT_EQ(Helpers(CharacterType::CarrierAI).size(), 2u);
    // A respawn is not a purchase.
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), -1), 2);
    EXPECT_EQ(carrierArea->aiList.size(), 2u);
}

TEST_F(PayAreaTest, LosingTheBaseKillsTheHelpersAndClearsWhatWasSaved) {
    engine::Prefs::SetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), 1);
    engine::Prefs::SetFloat(SaveKeys::CarrierAreaPaidAmount(1), 30.f);
    KorvelPrefs::SetBool(SaveKeys::IsTurretAreaOpened(1), true);
    BuildLevel();
    world->StepSeconds(1.f);
    ASSERT_EQ(Helpers(CharacterType::CarrierAI).size(), 1u);
    ASSERT_EQ(Helpers(CharacterType::ShooterAI).size(), 1u);
    // Both helpers are destroyed further down. A Ref turns false when its object goes, which the
    // last checks rely on; a raw pointer would be left dangling.
    engine::Ref<CharacterHandler> carrier(Helpers(CharacterType::CarrierAI)[0]);
    engine::Ref<CharacterHandler> shooter(Helpers(CharacterType::ShooterAI)[0]);

    base->Wall()->currHealth = 1.f;
    base->Wall()->TakeDamage(5.f);
    ASSERT_TRUE(base->IsDestroyed());
    world->StepSeconds(4.5f);  // every building has collapsed
    ASSERT_TRUE(carrierArea->status->IsDestroyed());
    EXPECT_EQ(carrier->RunningState(), CharacterHandler::States::Die);
    EXPECT_EQ(shooter->RunningState(), CharacterHandler::States::Die);
    // The turret's object is switched off in the collapse, so the dying shooter must no longer
    // hang under it.
    EXPECT_EQ(shooter->transform()->parent(), nullptr);
    EXPECT_FALSE(carrierArea->collider->enabled());
    EXPECT_FALSE(turretArea->collider->enabled());
    EXPECT_FALSE(turretArea->currentTurret->gameObject()->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), -1), 0);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(SaveKeys::CarrierAreaPaidAmount(1), -1.f), 0.f);
    // The fallback is true here, so a stored false is needed to pass; a key that was merely
    // deleted would fail.
    EXPECT_FALSE(KorvelPrefs::GetBool(SaveKeys::IsTurretAreaOpened(1), true));
    world->StepSeconds(3.f);
    EXPECT_FALSE(carrier) << "a dead helper is removed 2.5 s later";
    EXPECT_FALSE(shooter);

    // Played again: the base is lost and nothing comes back.
    Rebuild();
    // Three seconds is longer than the gap between returning carriers, so a late respawn would
    // show up as well.
    world->StepSeconds(3.f);
    EXPECT_TRUE(Helpers(CharacterType::CarrierAI).empty());
    EXPECT_TRUE(Helpers(CharacterType::ShooterAI).empty());
    EXPECT_FALSE(carrierArea->collider->enabled());
}

TEST_F(PayAreaTest, ARepairedBaseSellsHelpersAgain) {
    BuildLevel();
    world->StepSeconds(0.6f);
    base->Wall()->TakeDamage(500.f);
    ASSERT_TRUE(base->IsDestroyed());
    world->StepSeconds(4.5f);
    // The loss shows in two places: this flag, and the collider with the canvas. A repair has to
    // undo both, or the area would look open and still take no coins.
    ASSERT_TRUE(turretArea->isDestroyed);
    ASSERT_FALSE(turretArea->TakesPayments());

    base->Repair();
    world->StepSeconds(1.5f);
    EXPECT_TRUE(carrierArea->collider->enabled());
    EXPECT_TRUE(turretArea->collider->enabled());
    EXPECT_TRUE(turretArea->canvas->enabled());
    EXPECT_TRUE(turretArea->TakesPayments()) << "the loss kept the repaired area shut";

    // 500 covers both purchases, 300 for the turret and 150 for the carrier. The turret area pays
    // in steps of 3, so it also needs 100 steps, and 2.5 s is enough for either sale.
    SetCoins(500.0);
    PlacePlayer(TurretAreaPosition());
    world->StepSeconds(2.5f);
    ASSERT_EQ(Helpers(CharacterType::ShooterAI).size(), 1u);
    EXPECT_FALSE(turretArea->currentTurret->IsDestroyed());
    PlacePlayer(CarrierAreaPosition());
    world->StepSeconds(2.5f);
    EXPECT_EQ(Helpers(CharacterType::CarrierAI).size(), 1u);
}

TEST_F(PayAreaTest, BuyingTheHelperTurretMansItOnceAndForTheRestartToo) {
    BuildLevel();
    SetCoins(500.0);
    BaseTurret* helperTurret = turretArea->arrowTurret.get();
    ASSERT_EQ(turretArea->currentTurret.get(), helperTurret);
    EXPECT_FALSE(helperTurret->gameObject()->activeSelf());
    EXPECT_EQ(base->turrets.size(), 2u) << "a hidden helper turret takes no boxes";

    PlacePlayer(TurretAreaPosition());
    world->StepSeconds(2.5f);
    ASSERT_EQ(Helpers(CharacterType::ShooterAI).size(), 1u);
    EXPECT_NEAR(Coins(), 200.0, 1e-3);
    EXPECT_TRUE(helperTurret->gameObject()->activeSelf());
    EXPECT_FALSE(turretArea->collider->enabled());
    EXPECT_FALSE(turretArea->canvas->enabled());
    EXPECT_TRUE(KorvelPrefs::GetBool(SaveKeys::IsTurretAreaOpened(1), false));
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(SaveKeys::TurretAreaPaidAmount(1), -1.f), 0.f);
    // The sale creates the shooter, but it gets a couple of frames to board before its state,
    // parent and turret link are checked.
    world->StepFrames(2);
    CharacterHandler* shooter = Helpers(CharacterType::ShooterAI)[0];
    EXPECT_EQ(shooter->RunningState(), CharacterHandler::States::UseGun);
    EXPECT_EQ(shooter->controlledTurret.get(), helperTurret);
    EXPECT_EQ(shooter->transform()->parent(), helperTurret->Shaft.get());
    // The shooter rides on the shaft as its child. A kinematic body leaves its position to that
    // parent; a dynamic one would be moved by physics as well.
    EXPECT_TRUE(shooter->rigidbody->isKinematic());
    EXPECT_EQ(helperTurret->BoardedCharacter.get(), shooter);
    EXPECT_EQ(base->turrets.size(), 3u) << "the opened turret joins the base's turrets";

    // Nothing more to buy here.
    world->StepSeconds(3.f);
    EXPECT_EQ(Helpers(CharacterType::ShooterAI).size(), 1u);
    EXPECT_NEAR(Coins(), 200.0, 1e-3);

    // The paid amount went back to 0 with the sale, so the saved opened flag is what has to bring
    // the turret and its shooter back.
    Rebuild();
    world->StepFrames(3);
    ASSERT_EQ(Helpers(CharacterType::ShooterAI).size(), 1u);
    EXPECT_EQ(Helpers(CharacterType::ShooterAI)[0]->RunningState(),
              CharacterHandler::States::UseGun);
    // Read through the area again, because helperTurret was taken before the level was rebuilt.
    EXPECT_TRUE(turretArea->arrowTurret->gameObject()->activeSelf());
}

// The event comes 0.6 s in, when the second saved carrier is not yet due back. The count still has
// to drop to 0, and the opened flag is stored as false even though this turret was not bought.
TEST_F(PayAreaTest, CompletingTheLevelClearsBothAreas) {
    engine::Prefs::SetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), 2);
    engine::Prefs::SetFloat(SaveKeys::CarrierAreaPaidAmount(1), 12.f);
    engine::Prefs::SetFloat(SaveKeys::TurretAreaPaidAmount(1), 40.f);
    BuildLevel();
    world->StepSeconds(0.6f);
    GameManager::OnLevelComplete.Invoke();
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), -1), 0);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(SaveKeys::CarrierAreaPaidAmount(1), -1.f), 0.f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(SaveKeys::TurretAreaPaidAmount(1), -1.f), 0.f);
    EXPECT_FALSE(KorvelPrefs::GetBool(SaveKeys::IsTurretAreaOpened(1), true));
}

// The balance is held against the unpaid remainder, not the full price: 150 - 100 = 50, so 60
// coins are enough and 49 are not.
TEST_F(PayAreaTest, TheBaseAnswersWhetherThePlayerCanAffordEachArea) {
    engine::Prefs::SetFloat(SaveKeys::CarrierAreaPaidAmount(1), 100.f);
    BuildLevel();
    world->StepSeconds(0.6f);
    SetCoins(60.0);
    EXPECT_TRUE(base->CanAffordAICarrier());  // 50 left to pay
    EXPECT_FALSE(base->CanAffordAITurret());  // 300 left to pay
    SetCoins(49.0);
    EXPECT_FALSE(base->CanAffordAICarrier());
}

TEST_F(PayAreaTest, DamagedSavesAreReadSafely) {
    // A NaN amount falls back to 0, an amount above the price is cut down, and a negative count
    // brings no carrier. Cutting 5000 to the full 300 would put up a shooter without a last
    // payment.
    engine::Prefs::SetFloat(SaveKeys::CarrierAreaPaidAmount(1), std::nanf(""));
    engine::Prefs::SetFloat(SaveKeys::TurretAreaPaidAmount(1), 5000.f);
    engine::Prefs::SetInt(SaveKeys::CarrierAreaSpawnedAIAmount(1), -3);
    // The capture has to be running before the level reads the saves; the three bad values should
    // leave at least three warnings.
    engine::LogCapture log;
    BuildLevel();
    world->StepSeconds(3.f);
    EXPECT_FLOAT_EQ(carrierArea->paidAmount, 0.f);
    // One step short of the price: the next step finishes it, but nothing is given away.
    EXPECT_FLOAT_EQ(turretArea->paidAmount, 297.f);
    EXPECT_TRUE(Helpers(CharacterType::CarrierAI).empty());
    EXPECT_TRUE(Helpers(CharacterType::ShooterAI).empty());
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 3);
}

}  // namespace

// A helper area that takes nothing from the player standing on it says why on its label, in
// the text table's words; the price comes back when the player steps off, and once the cause
// is gone the payment runs again.
TEST_F(PayAreaTest, AnAreaThatTakesNothingSaysWhyWhileThePlayerStandsOnIt) {
    enum class Why { NoCoins, Finger, Locked, JustSold };
    struct Case {
        Why why;
        bool turretArea;
        const char* key;
    };
    // JustSold has no turret row: a sold turret area switches off its collider and canvas, so it
    // has no label left to explain itself on.
    const Case cases[] = {
        {Why::NoCoins, false, CoinPayArea::NoCoinsText},
        {Why::NoCoins, true, CoinPayArea::NoCoinsText},
        {Why::Finger, false, CoinPayArea::LiftToPayText},
        {Why::Finger, true, CoinPayArea::LiftToPayText},
        {Why::Locked, false, CoinPayArea::LockedText},
        {Why::Locked, true, CoinPayArea::LockedText},
        {Why::JustSold, false, CoinPayArea::StepOffText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << (c.turretArea ? " turret" : " carrier"));
        // Saves are wiped before the rebuild, so that a paid amount or a sale from the previous
        // case does not load into this one.
        engine::Prefs::DeleteAll();
        Rebuild();
        // The two areas have different types, so one side is cast to the shared base to give the
        // conditional a common type.
        HelperPayArea* area = c.turretArea ? static_cast<HelperPayArea*>(turretArea) : carrierArea;
        const float cost = area->aiCost;
        // For JustSold, 150 + 40 leaves 40 coins after the sale. That is more than a step, so the
        // refusal shown can't be put down to an empty purse.
        SetCoins(c.why == Why::NoCoins ? 0.0 : (c.why == Why::JustSold ? cost + 40.0 : 1000.0));
        if (c.why == Why::Locked) area->SetUsable(false);
        if (c.why == Why::Finger) Touch(engine::TouchPhase::Began);
        world->StepSeconds(0.6f);  // the carrier area starts half a second in
        if (c.why == Why::Finger) Touch(engine::TouchPhase::Stationary);
        const double before = Coins();

        PlacePlayer(area->transform()->position());
        world->StepSeconds(c.why == Why::JustSold ? 3.f : 0.5f);
        EXPECT_EQ(area->remainingCoinText->text(), GameTexts::Get(c.key));
        // Guards the check above, which would also pass if a lookup without an entry handed back
        // its own key.
        EXPECT_NE(area->remainingCoinText->text(), c.key) << "the table has no text for it";
        EXPECT_STREQ(area->ShownRefusal(), c.key);
        if (c.why != Why::JustSold) {
            EXPECT_DOUBLE_EQ(Coins(), before) << "paid all the same";
        }

        // The cause goes while the player stays: the price (or the payment) is back.
        if (c.why == Why::Finger) {
            Touch(engine::TouchPhase::Ended);
            world->StepSeconds(0.3f);
            // 0.3 s is about 15 steps, far short of the 100 a sale needs, so the label is checked
            // in the middle of a payment.
            EXPECT_LT(Coins(), before);
            EXPECT_EQ(area->ShownRefusal(), nullptr);
            EXPECT_EQ(area->remainingCoinText->text(),
                      HelperPayment::RemainingText(cost - area->paidAmount));
        }
        if (c.why == Why::NoCoins) {
            // Five coins last four steps on the carrier area (1.5, 1.5, 1.5, 0.5) and two on the
            // turret area (3, 2). Both end well within 0.3 s, so the refusal has to be back by
            // then.
            SetCoins(5.0);
            world->StepSeconds(0.3f);
            EXPECT_DOUBLE_EQ(Coins(), 0.0);
            EXPECT_EQ(area->remainingCoinText->text(), GameTexts::Get(c.key)) << "spent again";
        }
        PlacePlayer(kPlayerAway);
        world->StepSeconds(0.2f);
        EXPECT_EQ(area->ShownRefusal(), nullptr);
        EXPECT_EQ(area->remainingCoinText->text(),
                  HelperPayment::RemainingText(cost - area->paidAmount));
    }
}

// The shooter a turret area puts up holds its turret's two handles, as the mounted player
// does: its hands are drawn on them, and stay on them while the gun turns.
TEST_F(PayAreaTest, TheShooterOfAnOpenedTurretHoldsItsHandles) {
    BuildLevel();
    SetCoins(400.0);
    PlacePlayer(TurretAreaPosition());
    world->StepSeconds(2.5f);
    ASSERT_TRUE(turretArea->IsOpened());
    PlacePlayer(kPlayerAway);
    CharacterHandler* shooter = turretArea->ai.get();
    ASSERT_NE(shooter, nullptr);
    const engine::ProceduralRig* rig =
        shooter->gameObject()->GetComponentInChildren<engine::ProceduralRig>();
    ASSERT_NE(rig, nullptr);
    BaseTurret* turret = turretArea->currentTurret.get();
    // Returns the first match or null, so a renamed handle stops the test at the assertion below
    // instead of crashing in the loop.
    auto named = [](engine::Transform* root, const char* name) -> engine::Transform* {
        for (engine::Transform* t :
             root->gameObject()->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    };
    engine::Transform* left = named(turret->transform(), CharacterIKController::HandleLeftName);
    engine::Transform* right = named(turret->transform(), CharacterIKController::HandleRightName);
    ASSERT_TRUE(left && right);
    float worst = 0.f;
    for (int i = 0; i < 60; ++i) {
        world->StepFrames(1);
        if (engine::Transform* shaft = turret->Shaft.get()) {
            // Turn the gun a little every frame, as its aim does.
            shaft->SetRotation(engine::Euler(0.f, 1.f, 0.f) * shaft->rotation());
        }
        // The handles are read after this frame's turn, so a hand placed during StepFrames may
        // trail by one small turn. The bound on the worst distance has to leave room for that,
        // while a hand that stopped following would drift past it.
        worst = std::max(
            {worst, glm::distance(rig->DrawnTip(engine::RigRole::LeftArm), left->position()),
             glm::distance(rig->DrawnTip(engine::RigRole::RightArm), right->position())});
    }
    EXPECT_LT(worst, 0.08f) << "a hand left its handle";
}
