/*
 * Checks a progress bar in its two ways of showing a value: as an image's fill amount, or by
 * resizing a rectangle between two marks. A set is either instant, with the result read straight
 * away, or animated by a tween, where the tests step time and compare the visible value with the
 * target. Each bar's tween goes by an id of its own, which is what lets a new target replace the
 * running fill and lets the tests count the fills still alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "hud/ProgressBar.h"

namespace {

// The subscription and the list it fills record each update the bar reports, as the instant flag
// and the percent.
struct ProgressBarTest : WidgetFixture {
    ProgressBar* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::RectTransform* fillRect = nullptr;
    engine::Subscription sub;
    std::vector<std::pair<bool, float>> reports;

    void SetUp() override {
        WidgetFixture::SetUp();
        engine::RectTransform* root = Rect("Progress", nullptr, glm::vec2(0.f), {400.f, 400.f});
        bar = root->gameObject()->AddComponent<ProgressBar>();
        fill = FilledImage("Fill", root->transform());
        fillRect = fill->rectTransform();
        // With its pivot at the lower left and placed on the minimum mark, the rectangle grows
        // towards the maximum mark. The marks are 300 apart across and 200 apart upwards.
        fillRect->SetPivot({0.f, 0.f});
        fillRect->SetAnchoredPosition({-150.f, -100.f});
        fillRect->SetSizeDelta({0.f, 40.f});
        bar->fillImage = fill;
        bar->minPoint = Rect("Min", root->transform(), {-150.f, -100.f}, glm::vec2(2.f));
        bar->maxPoint = Rect("Max", root->transform(), {150.f, 100.f}, glm::vec2(2.f));
        sub = bar->OnPercentUpdate.Subscribe(
            [this](bool instant, float p) { reports.emplace_back(instant, p); });
    }
};

}  // namespace

TEST_F(ProgressBarTest, AnInstantSetIsClampedAndShownAtOnce) {
    bar->isFilled = true;
    bar->SetPercent(1.7f, true);
    EXPECT_EQ(bar->Percent(), 1.f);
    EXPECT_EQ(bar->VisualPercent(), 1.f);
    EXPECT_EQ(fill->fillAmount(), 1.f);
    bar->SetPercent(-0.4f, true);
    EXPECT_EQ(fill->fillAmount(), 0.f);
    // The listener gets the clamped values, 1 and 0, not the 1.7 and -0.4 passed in.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], std::make_pair(true, 1.f));
    EXPECT_EQ(reports[1], std::make_pair(true, 0.f));
}

TEST_F(ProgressBarTest, ANewTargetReplacesARunningFill) {
    bar->isFilled = true;
    bar->SetPercent(0.f, true);
    bar->SetPercent(0.3f, false);
    EXPECT_EQ(fill->fillAmount(), 0.f);  // starts on the next tween update
    Seconds(0.1f);
    const float midway = bar->VisualPercent();
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 0.3f);
    bar->SetPercent(0.9f, false);
    Seconds(0.1f);
    // The second fill carries on from where the first had got to instead of jumping back to 0.
    EXPECT_GT(bar->VisualPercent(), midway);
    EXPECT_LT(bar->VisualPercent(), 0.9f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(bar->VisualPercent(), 0.9f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.9f);
    // The first fill, killed, never came back to pull the bar to 0.3.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.9f);
    EXPECT_EQ(reports.back(), std::make_pair(false, 0.9f));

    // Only one fill runs for a bar at any time.
    bar->SetPercent(0.2f, false);
    bar->SetPercent(0.6f, false);
    // The call returns how many tweens it stopped: a 2 would mean that the fill to 0.2 was still
    // running beside the one to 0.6.
    EXPECT_EQ(engine::Tween::KillById(bar->TweenId()), 1);
}

TEST_F(ProgressBarTest, TwoBarsFillIndependently) {
    engine::RectTransform* other = Rect("Other");
    auto* second = other->gameObject()->AddComponent<ProgressBar>();
    second->isFilled = true;
    second->fillImage = FilledImage("OtherFill", other->transform());
    bar->isFilled = true;
    // If the ids were equal, starting the second fill would stop the first, and this bar would not
    // reach 1.
    EXPECT_NE(bar->TweenId(), second->TweenId());
    bar->SetPercent(1.f, false);
    second->SetPercent(0.5f, false);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(bar->VisualPercent(), 1.f);
    EXPECT_FLOAT_EQ(second->VisualPercent(), 0.5f);
}

TEST_F(ProgressBarTest, AStretchedBarSpansTheMarks) {
    // Without the filled mode the percent becomes a length: 0.5 of the 300 between the marks is
    // 150.
    bar->SetPercent(0.5f, true);
    EXPECT_FLOAT_EQ(fillRect->sizeDelta().x, 150.f);
    EXPECT_FLOAT_EQ(fillRect->sizeDelta().y, 40.f);  // the other side is kept
    bar->SetPercent(1.f, true);
    EXPECT_FLOAT_EQ(fillRect->sizeDelta().x, 300.f);
    // The live point sits between the marks' centres.
    const glm::vec2 lo = bar->minPoint->CanvasRect().center();
    const glm::vec2 hi = bar->maxPoint->CanvasRect().center();
    EXPECT_NEAR(bar->LivePosition().x, hi.x, 1e-3f);
    bar->SetPercent(0.25f, true);
    EXPECT_NEAR(bar->LivePosition().x, lo.x + (hi.x - lo.x) * 0.25f, 1e-3f);
    EXPECT_NEAR(bar->LivePosition().y, lo.y + (hi.y - lo.y) * 0.25f, 1e-3f);

    // The sides are swapped for the vertical case: y is now driven, 0.5 * 200 = 100, and x must
    // keep its 60.
    fillRect->SetSizeDelta({60.f, 0.f});
    bar->isVertical = true;
    bar->SetPercent(0.5f, true);
    EXPECT_FLOAT_EQ(fillRect->sizeDelta().y, 100.f);
    EXPECT_FLOAT_EQ(fillRect->sizeDelta().x, 60.f);
    EXPECT_FLOAT_EQ(bar->VisualPercent(), 0.5f);
}

TEST_F(ProgressBarTest, ADestroyedBarStopsItsFill) {
    bar->isFilled = true;
    bar->SetPercent(1.f, false);
    Seconds(0.05f);
    // The id is copied because the bar can't be asked for it once it is destroyed. A count of 0
    // then shows that the bar had already stopped its own tween.
    const std::string id = bar->TweenId();
    world->Destroy(bar->gameObject());
    world->StepFrames(1);
    EXPECT_EQ(engine::Tween::KillById(id), 0);
    Seconds(0.3f);  // nothing writes into the destroyed bar
}
