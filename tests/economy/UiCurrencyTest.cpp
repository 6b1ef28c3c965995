/*
 * Drives a UiCurrency counter through CurrencyManager's balance and through direct calls, and
 * checks what a player would see: text, icon punch and group alpha. Credits reach the counter as
 * balance changes, after which an Animated one counts towards the new total over later frames,
 * while an Instant one is used where timing of the text would get in the way. The balance is
 * static, so it outlives a disabled counter, which reads it again when it comes back. World time
 * moves just when a test steps frames or calls Seconds, so checks made straight after a call see
 * its immediate effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "EconomyFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

TEST_F(EconomyFixture, AnAnimatedCounterFinishesACutShortCountAndEndsOnTheBalance) {
    CurrencyManager::CurrencyAdd(100);
    UiCurrency* counter = Counter(CurrencyAnimationType::Animated);
    // The 100 coins came before the counter existed, so this text is read from the balance, not
    // counted up to.
    world->StepFrames(1);
    EXPECT_EQ(counter->currencyText->text(), "100");

    CurrencyManager::CurrencyAdd(10);
    Seconds(0.5f);
    const std::string midway = counter->currencyText->text();
    EXPECT_GT(std::stod(midway), 100.0);
    EXPECT_LT(std::stod(midway), 110.0);
    // The second credit jumps to the end of the first count, then counts from there.
    CurrencyManager::CurrencyAdd(5);
    EXPECT_EQ(counter->currencyText->text(), "110");
    Seconds(0.5f);
    const double second = std::stod(counter->currencyText->text());
    EXPECT_GT(second, 110.0);
    EXPECT_LT(second, 115.0);
    // With the 0.5 s above, 1.1 s have passed since the second credit, enough for the whole count
    // from 110 to 115.
    Seconds(0.6f);
    EXPECT_EQ(counter->currencyText->text(), "115");
    EXPECT_DOUBLE_EQ(counter->shownCurrency, CurrencyManager::GetAmount());
}

// The switches are changed between calls on one counter, so UpdateCurrencyText has to read them
// afresh. Grouped format rounds to whole numbers with halves going up: 2.5 reads "3".
TEST_F(EconomyFixture, CounterTextsByFormat) {
    struct Case {
        bool abbrivate, format, special;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {false, false, false, 0, "0"},
        {false, false, true, 0, "<sprite=0>0"},
        {false, false, false, 1234567, "1234567"},
        {false, true, false, 1234567, "1,234,567"},
        {false, true, false, 2.5, "3"},
        {false, true, true, 999, "<sprite=0>999"},
        {true, false, false, 1234, "1.23k"},
    };
    UiCurrency* counter = Counter(CurrencyAnimationType::Instant);
    for (const Case& c : cases) {
        counter->abbrivate = c.abbrivate;
        counter->format = c.format;
        counter->useSpecialFormat = c.special;
        counter->UpdateCurrencyText(c.value);
        EXPECT_EQ(counter->currencyText->text(), c.text) << "value " << c.value;
    }
    // A blank special format is not applied.
    counter->abbrivate = false;
    counter->useSpecialFormat = true;
    counter->specialFormat = "  ";
    counter->UpdateCurrencyText(7);
    EXPECT_EQ(counter->currencyText->text(), "7");
}

TEST_F(EconomyFixture, BurstsOfUpdatesPunchTheIconAtMostOnceATenthOfASecond) {
    UiCurrency* counter = Counter(CurrencyAnimationType::Instant);
    world->StepFrames(1);
    // Puts more than a tenth of a second between the first frame and the next update, so that
    // update is free to punch.
    Seconds(0.3f);
    counter->UpdateCurrencyText(1);
    const engine::TweenHandle first = counter->iconTween;
    ASSERT_TRUE(first.IsActive());
    // Nine updates with no frame between them must keep the running tween; a restarted punch would
    // give a different handle.
    for (int i = 0; i < 9; ++i) counter->UpdateCurrencyText(2 + i);
    EXPECT_TRUE(counter->iconTween == first);
    Seconds(0.15f);
    counter->UpdateCurrencyText(20);
    EXPECT_FALSE(counter->iconTween == first);
    EXPECT_TRUE(counter->iconTween.IsActive());
}

TEST_F(EconomyFixture, ADisabledCounterStopsListening) {
    UiCurrency* counter = Counter(CurrencyAnimationType::Animated);
    world->StepFrames(1);
    CurrencyManager::CurrencyAdd(10);
    counter->gameObject()->SetActive(false);
    // Disabling also drops the count that the credit of 10 had started.
    EXPECT_FALSE(counter->currentRoutine);
    CurrencyManager::CurrencyAdd(5);
    counter->gameObject()->SetActive(true);  // reads the balance anew
    EXPECT_EQ(counter->currencyText->text(), "15");
    // A count of 2 here would mean that enabling again had added a second listener.
    EXPECT_EQ(CurrencyManager::OnCurrencyChange.ListenerCount(), 1u);
}

TEST_F(EconomyFixture, AppearAndDisappearFadeTheGroupOverAFifthOfASecond) {
    UiCurrency* counter = Counter(CurrencyAnimationType::Instant);
    counter->Disappear(false, 3.f);
    Seconds(0.25f);
    // The 3 passed to Disappear does not stretch the fade: it is over within 0.25 s.
    EXPECT_FLOAT_EQ(counter->canvasGroup->alpha(), 0.f);
    counter->Appear(false, 3.f);
    // Appear leaves alpha at 0 until time moves on, whereas passing true, as below, takes effect
    // within the call.
    EXPECT_FLOAT_EQ(counter->canvasGroup->alpha(), 0.f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(counter->canvasGroup->alpha(), 1.f);
    counter->Disappear(true, 0.f);
    EXPECT_FLOAT_EQ(counter->canvasGroup->alpha(), 0.f);
}
