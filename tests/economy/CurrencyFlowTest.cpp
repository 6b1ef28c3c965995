/*
 * Checks credits that have to travel to a counter before they are booked: UI sprites, coins in the
 * world and particle bursts. A test builds a counter through the fixture, announces a credit
 * through the currency manager, then steps simulated time and compares the balance before and
 * after arrival. The counter has to exist before the credit is announced, because a Flow counter
 * is what turns an announcement into a booking. The flights come from the object pool, so some
 * tests also check that a finished or recalled flight goes back inactive and doesn't book again.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "economy/CurrencyFlow.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyFlowParticle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"

namespace {
// The canvas point where the counter's flights land.
glm::vec2 canvas_points_target(UiCurrency* counter) {
    // The landing point is the target's pivot, not its corner: a rect from (100, 50) with size
    // (40, 20) and pivot (0.5, 0.5) gives (120, 60).
    const engine::RectTransform* t = counter->currencyFlowTarget.get();
    engine::Rect r = t->CanvasRect();
    return r.min + r.size() * t->pivot();
}

double Coins() {
    return CurrencyManager::GetAmount(CurrencyType::Coin);
}
}  // namespace

TEST_F(EconomyFixture, ASpriteFlightBooksWhenItLandsAndNotBefore) {
    UiCurrency* counter = Counter(CurrencyAnimationType::Flow);
    world->StepFrames(1);
    CurrencyManager::CurrencyAddFlow(6, Sender());
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetSessionAmount(), 0.0);
    Seconds(0.6f);  // flying (0.5 s) and shrinking (0.2 s)
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    EXPECT_EQ(counter->currencyText->text(), "0");
    // This brings the total to 0.8 s, past the 0.7 s that flying and shrinking take together, so
    // the booking must fall between the two checks.
    Seconds(0.2f);
    EXPECT_DOUBLE_EQ(Coins(), 6.0);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetSessionAmount(), 6.0);
    EXPECT_EQ(counter->currencyText->text(), "6");
    // The sparkle fades for two seconds, then the flight goes back to the pool, booked once.
    Seconds(2.5f);
    EXPECT_DOUBLE_EQ(Coins(), 6.0);
    // Passing true asks for inactive flights too; a flight that is back in the pool would
    // otherwise not be looked at.
    for (CurrencyFlow* f : world->FindObjectsOfType<CurrencyFlow>(true)) {
        EXPECT_FALSE(f->IsActive());
    }
}

TEST_F(EconomyFixture, ASpriteFlightLandsOnTheTargetItTookAtTheStart) {
    UiCurrency* counter = Counter(CurrencyAnimationType::Flow);
    world->StepFrames(1);
    // Taken before the credit, because the counter moves during the flight and a later reading
    // would give the new place.
    const glm::vec2 start = canvas_points_target(counter);
    CurrencyManager::CurrencyAddFlow(1, Sender());
    CurrencyFlow* flow = nullptr;
    for (CurrencyFlow* f : world->FindObjectsOfType<CurrencyFlow>()) flow = f;
    ASSERT_NE(flow, nullptr);
    Seconds(0.1f);
    // The counter jumps from (200, -100) to (600, -900) in mid-flight. A flight that followed the
    // live target would miss the recorded point by hundreds of units, far beyond the tolerance of
    // 0.5.
    counter->GetComponent<engine::RectTransform>()->SetAnchoredPosition({600.f, -900.f});
    // At 0.55 s the flying is over but the shrinking is not, so the sprite sits at its landing
    // point and has not yet gone back to the pool.
    Seconds(0.45f);
    auto* rt = flow->GetComponent<engine::RectTransform>();
    engine::Rect r = rt->CanvasRect();
    glm::vec2 landed = r.min + r.size() * rt->pivot();
    EXPECT_NEAR(landed.x, start.x, 0.5f);
    EXPECT_NEAR(landed.y, start.y, 0.5f);
}

TEST_F(EconomyFixture, TwoFlowCountersOfOneCurrencyBookACreditOnce) {
    UiCurrency* hud = Counter(CurrencyAnimationType::Flow);
    UiCurrency* menu = Counter(CurrencyAnimationType::Flow);
    world->StepFrames(1);
    // Both counters hear this one announcement. If each booked its own flight, the balance would
    // end at 12.
    CurrencyManager::CurrencyAddFlow(6, Sender());
    Seconds(3.f);
    EXPECT_DOUBLE_EQ(Coins(), 6.0);
    EXPECT_EQ(hud->currencyText->text(), "6");
    EXPECT_EQ(menu->currencyText->text(), "6");
}

TEST_F(EconomyFixture, FlightsRecalledBeforeAReloadBookOnceAndNeverTwice) {
    Counter(CurrencyAnimationType::Flow);
    world->StepFrames(1);
    CurrencyManager::CurrencyAddFlow(6, Sender());
    CurrencyFlowObject* coin = CurrencyManager::GetCurrencyFlowObject(CurrencyType::Coin);
    ASSERT_NE(coin, nullptr);
    coin->transform()->SetPosition({-3.f, 0.f, 4.f});
    // The amount is set by hand and the coin launched directly, without an announcement, so the
    // total in the air is 6 + 4 = 10.
    coin->amount = 4;
    coin->CollectCoin();
    Seconds(0.2f);
    EXPECT_DOUBLE_EQ(Coins(), 0.0);

    // What a reload does: kill every tween and wait, then recall every pooled object.
    engine::Tween::KillAll();
    // With tweens and waits gone, no landing can complete any more. The recall below is then what
    // has to book the flights, or the coins would be lost.
    KorvelWait::KillAll();
    ObjectPooler::CallAllPooledObjects(false);
    EXPECT_DOUBLE_EQ(Coins(), 10.0);  // the coins in the air were earned: booked now
    EXPECT_FALSE(coin->IsActive());
    // Long enough for a leftover landing to show itself. The second recall then meets flights that
    // have already booked and must add nothing.
    Seconds(3.f);
    ObjectPooler::CallAllPooledObjects(false);
    EXPECT_DOUBLE_EQ(Coins(), 10.0);

    // The recalled objects serve again and book only their own credit.
    CurrencyManager::CurrencyAddFlow(2, Sender());
    Seconds(3.f);
    EXPECT_DOUBLE_EQ(Coins(), 12.0);
    EXPECT_EQ(pooler->PooledCount(), 2u);  // one sprite flight, one coin: reused, not made anew
}

TEST_F(EconomyFixture, AWorldCoinStopsItsIdleMotionShrinksAndBooksOnArrival) {
    UiCurrency* counter = Counter(CurrencyAnimationType::Flow);
    CurrencyFlowObject* coin = CurrencyManager::GetCurrencyFlowObject(CurrencyType::Coin);
    ASSERT_NE(coin, nullptr);
    coin->rb->SetUseGravity(false);
    coin->transform()->SetPosition({0.f, 0.f, 5.f});
    // The idle tweens have to be running before the credit, or the later checks that they stopped
    // would prove nothing.
    world->StepFrames(2);
    EXPECT_TRUE(coin->rotateTween.IsActive());
    EXPECT_TRUE(coin->levitateTween.IsActive());

    CurrencyManager::CurrencyAddObject(5, coin->transform());
    EXPECT_FALSE(coin->rotateTween.IsActive());
    EXPECT_FALSE(coin->levitateTween.IsActive());
    // Levitation shifts the visual against its parent, so stopping it must also put the offset
    // back to zero.
    EXPECT_EQ(coin->visual->localPosition(), glm::vec3(0.f));
    CurrencyManager::CurrencyAddObject(5, coin->transform());  // already flying: ignored
    Seconds(0.2f);
    EXPECT_NEAR(coin->transform()->localScale().x, 0.4f, 1e-4f);
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    Seconds(2.f);
    EXPECT_DOUBLE_EQ(Coins(), 5.0);
    EXPECT_EQ(counter->currencyText->text(), "5");
    EXPECT_FALSE(coin->IsActive());
    EXPECT_EQ(coin->transform()->localScale(), glm::vec3(1.f));  // cleaned for its next use
}

TEST_F(EconomyFixture, AParticleBurstBooksOneUnitPerArrivingParticle) {
    Counter(CurrencyAnimationType::Flow);
    int bookings = 0;
    // Counts balance writes: five units booked one by one give 5 here, while one lump booking
    // would give the same balance but a count of 1.
    auto sub = CurrencyManager::OnCurrencyValueChanged.Subscribe(
        [&](std::optional<CurrencyType>) { ++bookings; });
    CurrencyFlowParticle* burst = CurrencyManager::GetCurrencyFlowParticle(CurrencyType::Coin);
    ASSERT_NE(burst, nullptr);
    burst->transform()->SetPosition({1.f, 0.f, 2.f});
    CurrencyManager::CurrencyAddParticle(5.9, burst->transform());  // truncated to 5 units
    EXPECT_EQ(burst->liveCount(), 5);
    Seconds(0.3f);  // the delay: nothing arrives yet
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    Seconds(3.f);
    EXPECT_DOUBLE_EQ(Coins(), 5.0);
    EXPECT_EQ(bookings, 5);
    EXPECT_FALSE(burst->IsActive());

    // Particles that die of age before they are drawn in book nothing.
    CurrencyFlowParticle* brief = CurrencyManager::GetCurrencyFlowParticle(CurrencyType::Coin);
    ASSERT_NE(brief, nullptr);
    // A life of 0.2 s ends inside the 0.3 s in which the first burst was seen to deliver nothing,
    // so these particles are gone before they can arrive.
    brief->particle->startLifetime = 0.2f;
    brief->Collect({0.f, 5.f, 0.f}, 3);
    Seconds(1.f);
    EXPECT_DOUBLE_EQ(Coins(), 5.0);
    EXPECT_FALSE(brief->IsActive());
}

TEST_F(EconomyFixture, AnnouncedCreditsWithoutAFlowCounterAreShownButNotBooked) {
    UiCurrency* instant = Counter(CurrencyAnimationType::Instant);
    world->StepFrames(1);
    CurrencyManager::CurrencyAddFlow(8, Sender());
    Seconds(2.f);
    // The Instant counter adds the announced 8 to its text at once, yet launches no flight, so
    // text and balance differ here by design of the test.
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    EXPECT_EQ(instant->currencyText->text(), "8");
}
