/*
 * Tests how bar widgets turn an amount and a MaxLimit into a fill, a text and an icon pulse, and
 * how a row of stars shares one limit. Amounts arrive in two ways: _UpdateBar is called on one bar
 * directly, while the static UpdateBar names no bar and reaches only those that are listening. A
 * bar listens from Activate until Deactivate, and appearing empties it, so tests of the static way
 * have to activate first and update afterwards. One fixture builds a single bar with a limit of
 * 10, the other three stars with a limit of 30.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "hud/UiBarDemo.h"
#include "hud/UiStarBar.h"

namespace {

struct BarTest : WidgetFixture {
    UiBarDemo* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Label* text = nullptr;
    engine::RectTransform* icon = nullptr;

    void SetUp() override {
        WidgetFixture::SetUp();
        engine::RectTransform* root = Rect("Bar", nullptr, glm::vec2(0.f), {400.f, 60.f});
        bar = root->gameObject()->AddComponent<UiBarDemo>();
        fill = FilledImage("Fill", root->transform());
        text = Text("Count", root->transform());
        icon = Rect("Icon", root->transform());
        bar->fill = fill;
        bar->stackText = text;
        bar->icon = icon;
        bar->MaxLimit = 10.f;
    }
};

// `parts` holds the same stars as the widget's own list, in the same order, so index i means the
// same star in both. A test that adds stars has to keep the two in step.
struct StarBarTest : WidgetFixture {
    UiStarBar* stars = nullptr;
    std::vector<UiStarBarPart*> parts;

    void SetUp() override {
        WidgetFixture::SetUp();
        engine::RectTransform* root = Rect("Stars");
        stars = root->gameObject()->AddComponent<UiStarBar>();
        for (int i = 0; i < 3; ++i) {
            engine::RectTransform* star = Rect("Star" + std::to_string(i), root->transform());
            auto* part = star->gameObject()->AddComponent<UiStarBarPart>();
            part->fill = FilledImage("Fill", star->transform());
            part->iconOff = Rect("Off", star->transform())->gameObject();
            part->iconOn = Rect("On", star->transform())->gameObject();
            stars->starParts.emplace_back(part);
            parts.push_back(part);
        }
        stars->MaxLimit = 30.f;
    }
    float Fill(int i) const { return parts[static_cast<std::size_t>(i)]->fill->fillAmount(); }
    bool On(int i) const { return parts[static_cast<std::size_t>(i)]->iconOn->activeSelf(); }
    bool Off(int i) const { return parts[static_cast<std::size_t>(i)]->iconOff->activeSelf(); }
};

}  // namespace

TEST_F(BarTest, ReadOutsByMode) {
    struct Case {
        bool showRatio, showMaxLimit;
        float amount;
        const char* text;
    };
    // Whole amounts print without decimals, as 3 and 2.5 show. The order matters at the end: the
    // last case leaves "25/10" in the label, and the check after the loop expects to find it
    // untouched.
    const Case cases[] = {
        {true, false, 5.f, "%50"},  // the percent sign comes first
        {true, true, 5.f, "%50"},   // the ratio wins over the limit
        {false, true, 3.f, "3/10"},   {false, false, 3.f, "3"}, {false, false, 2.5f, "2.5"},
        {true, false, 25.f, "%100"},  // the ratio is clamped, the amount is not
        {false, true, 25.f, "25/10"},
    };
    bar->useText = true;
    for (const Case& c : cases) {
        bar->showRatio = c.showRatio;
        bar->showMaxLimit = c.showMaxLimit;
        bar->_UpdateBar(c.amount);
        EXPECT_EQ(text->text(), c.text) << "amount " << c.amount;
    }
    // Without useText the label is left alone.
    bar->useText = false;
    bar->_UpdateBar(7.f);
    EXPECT_EQ(text->text(), "25/10");
}

TEST_F(BarTest, FillFollowsTheRatioAndIsExactlyFullAtTheLimit) {
    bar->_UpdateBar(4.f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);
    // A negative amount stops at an empty fill and does not go below 0.
    bar->_UpdateBar(-3.f);
    EXPECT_EQ(fill->fillAmount(), 0.f);
    bar->MaxLimit = 3.f;
    bar->_UpdateBar(3.f);
    EXPECT_EQ(fill->fillAmount(), 1.f);
    // ResetBar takes the new limit as its argument and empties the bar in the same call.
    bar->ResetBar(20.f);
    EXPECT_EQ(bar->MaxLimit, 20.f);
    EXPECT_EQ(fill->fillAmount(), 0.f);
    // A bar without a positive limit shows empty rather than a NaN fill.
    bar->MaxLimit = 0.f;
    bar->_UpdateBar(5.f);
    EXPECT_EQ(fill->fillAmount(), 0.f);
}

// The base class gives a ratio of 0 for any amount below the limit, so 5 of 10 shows empty, while
// 10 of 10 is full without needing a ratio. A bar that should fill gradually has to bring its own
// ratio.
TEST_F(BarTest, TheBaseBarHasNoRatio) {
    struct PlainBar : UiElementBar {
        LW_COMPONENT(PlainBar)
    };
    auto* plain = Rect("Plain")->gameObject()->AddComponent<PlainBar>();
    plain->fill = fill;
    plain->MaxLimit = 10.f;
    plain->_UpdateBar(5.f);
    EXPECT_EQ(fill->fillAmount(), 0.f);
    plain->_UpdateBar(10.f);  // but the limit itself still shows full
    EXPECT_EQ(fill->fillAmount(), 1.f);
}

TEST_F(BarTest, AFullBarPulsesItsIconUntilItIsNoLongerFull) {
    bar->useIcon = true;
    bar->useIconAnimation = true;
    bar->_UpdateBar(10.f);
    ASSERT_TRUE(bar->iconTween.IsActive());
    // Kept to compare with later: a second tween started by another full update would have a
    // different handle.
    const engine::TweenHandle first = bar->iconTween;
    Seconds(2.5f);  // it repeats: still the same pulse after more than one second
    EXPECT_TRUE(bar->iconTween.IsActive());
    bar->_UpdateBar(10.f);
    EXPECT_TRUE(bar->iconTween == first);  // no second pulse on top

    Seconds(0.3f);  // mid-swing, the icon is not at its rest size
    bar->_UpdateBar(6.f);
    EXPECT_FALSE(bar->iconTween.IsActive());
    EXPECT_EQ(icon->transform()->localScale(), glm::vec3(1.f));
    // Lets time pass after the icon was put back, so a pulse that was still running would move the
    // scale away from 1 again.
    Seconds(0.5f);
    EXPECT_EQ(icon->transform()->localScale(), glm::vec3(1.f));

    // Without the animation flag nothing pulses.
    bar->useIconAnimation = false;
    bar->_UpdateBar(10.f);
    EXPECT_FALSE(bar->iconTween.IsActive());
}

TEST_F(BarTest, TheDemoBarListensOnlyWhileShownAndStartsEmpty) {
    bar->useText = true;
    bar->showMaxLimit = true;
    // The bar is fully wired up by now but was never activated, so building it must not be enough
    // to make it listen.
    UiBarDemo::UpdateBar(5.f);
    EXPECT_EQ(text->text(), "");  // not shown yet
    bar->Activate(true, 0.f, 0.f);
    EXPECT_EQ(text->text(), "0/10");
    UiBarDemo::UpdateBar(5.f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    EXPECT_EQ(text->text(), "5/10");
    bar->Deactivate(true, 0.f, 0.f);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    UiBarDemo::UpdateBar(8.f);
    EXPECT_EQ(text->text(), "5/10");
    // Shown again: empty, listening again.
    bar->Activate(true, 0.f, 0.f);
    // The bar was at 5 of 10 when it was hidden and the 8 went unheard, so a fill of 0 comes from
    // appearing again.
    EXPECT_EQ(fill->fillAmount(), 0.f);
    UiBarDemo::UpdateBar(8.f);
    EXPECT_EQ(text->text(), "8/10");
}

TEST_F(StarBarTest, StarsFillInTurnAndStayFullUntilReset) {
    stars->Activate(true, 0.f, 0.f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Fill(i), 0.f);
        EXPECT_TRUE(Off(i));
        EXPECT_FALSE(On(i));
    }
    // Each star covers a third of the limit. 15 of 30 is 0.5, which fills the first star and
    // leaves 0.5 - 0.333 = 0.167 for the second, half of its third. The last star gets nothing.
    UiStarBar::UpdateBar(15.f);
    EXPECT_EQ(Fill(0), 1.f);
    EXPECT_TRUE(On(0));
    EXPECT_FALSE(Off(0));
    EXPECT_NEAR(Fill(1), 0.5f, 1e-5f);
    EXPECT_FALSE(On(1));
    EXPECT_EQ(Fill(2), 0.f);

    // Falling back: the full star stays full; the partial one follows the amount.
    UiStarBar::UpdateBar(3.f);
    // 3 of 30 is 0.1 and would fill only 0.3 of the first star, but a star that was once full
    // keeps its fill and its icon until the bar appears again.
    EXPECT_EQ(Fill(0), 1.f);
    EXPECT_TRUE(On(0));
    EXPECT_EQ(Fill(1), 0.f);

    // The limit itself fills every star, the last one included.
    UiStarBar::UpdateBar(30.f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Fill(i), 1.f) << "star " << i;
        EXPECT_TRUE(On(i)) << "star " << i;
    }

    // Appearing again empties the bar; hidden, it ignores updates.
    stars->Activate(true, 0.f, 0.f);
    EXPECT_EQ(Fill(0), 0.f);
    EXPECT_TRUE(Off(0));
    stars->Deactivate(true, 0.f, 0.f);
    EXPECT_FALSE(stars->gameObject()->activeSelf());
    UiStarBar::UpdateBar(30.f);
    EXPECT_EQ(Fill(0), 0.f);
}

// Shares such as 1/6, 1/7 and 1/9 have no exact float value, so rounding could leave the last star
// just short of full. The different counts guard against that.
TEST_F(StarBarTest, EveryStarFillsAtTheLimitWhateverTheirNumber) {
    for (int n : {1, 3, 6, 7, 9}) {
        // Stars are only ever added: the fixture's three serve for 1 and 3, and the larger counts
        // build on what is there. The added stars get a fill but no on or off icon, so filling a
        // star has to work with those left unset.
        while (static_cast<int>(parts.size()) < n) {
            engine::RectTransform* star = Rect("Extra", stars->transform());
            auto* part = star->gameObject()->AddComponent<UiStarBarPart>();
            part->fill = FilledImage("Fill", star->transform());
            parts.push_back(part);
        }
        // Hands the widget the first n stars only; the others stay in the scene but take no share
        // of the limit.
        stars->starParts.assign(parts.begin(), parts.begin() + n);
        EXPECT_FLOAT_EQ(stars->starRatio(), 1.f / static_cast<float>(n));
        stars->MaxLimit = 7.f;
        // Has to follow the new star list: appearing empties the stars, so one filled in the round
        // before must fill afresh to pass.
        stars->Activate(true, 0.f, 0.f);
        UiStarBar::UpdateBar(7.f);
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(parts[static_cast<std::size_t>(i)]->isFilled) << n << " stars, star " << i;
        }
    }
}
