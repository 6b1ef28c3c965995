/*
 * Checks two text effects: a banner that slides in with a glowing word, and small texts that pop
 * up in the world and drift away. Both are started through static calls, which find the banner or
 * the pool that the fixture has put in the world, so that setup must come first. Most tests then
 * step time to chosen moments of the animation and compare positions, scales and alpha with bounds
 * or end values. The banner is a single object that restarts on each show, while floating texts
 * come from a pool and go back to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WidgetFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/session/GameManager.h"
#include "hud/KorvelFloatingText.h"
#include "hud/PerfectText.h"
#include "hud/PerfectTextBuilder.h"
#include "hud/PerfectTextGlow.h"
#include "toolkit/pool/ObjectPooler.h"

namespace {

struct PerfectTextTest : WidgetFixture {
    PerfectText* perfect = nullptr;

    void SetUp() override {
        WidgetFixture::SetUp();
        perfect = BuildPerfectTextBanner(*world, canvas->transform());
        world->StepFrames(1);
    }
    std::string Shown() const { return perfect->text->text(); }
    bool BannerShown() const { return perfect->banner->activeSelf(); }
    glm::vec2 GroupAt() const { return perfect->textGroup->anchoredPosition(); }
};

struct FloatingTextTest : WidgetFixture {
    ObjectPooler* pooler = nullptr;

    void SetUp() override {
        WidgetFixture::SetUp();
        // The batch keeps the pooler from waking before its floating text template has been added.
        world->BeginActivationBatch();
        pooler = world->CreateGameObject("ObjectPooler", scene)->AddComponent<ObjectPooler>();
        AddFloatingTextTemplate(*world, *pooler);
        world->EndActivationBatch();
    }
};

}  // namespace

TEST_F(PerfectTextTest, ShowPutsTheGivenWordOrARandomOneOnBothLabels) {
    PerfectText::Show("COMBO!");
    EXPECT_EQ(Shown(), "COMBO!");
    EXPECT_EQ(perfect->glowText->text(), "COMBO!");
    EXPECT_TRUE(BannerShown());
    const auto& pool = perfect->data.randomPool;
    // Text made only of blanks counts as no word given. The pick is random, so only its membership
    // in the pool can be checked, and the glow must repeat that pick rather than draw another.
    for (const char* blank : {"", "   ", "\t"}) {
        PerfectText::Show(blank);
        EXPECT_NE(std::find(pool.begin(), pool.end(), Shown()), pool.end()) << Shown();
        EXPECT_EQ(perfect->glowText->text(), Shown());
    }
}

TEST_F(PerfectTextTest, TheIncrementalListStepsThroughAndStopsAtTheLast) {
    perfect->data.incrementalPool = {"ONE", "TWO", "THREE"};
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        PerfectText::ShowIncremental();
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ONE", "TWO", "THREE", "THREE", "THREE"}));
    // The index names the word the next call will show. It stops at 2, the last of three, which is
    // why THREE repeats.
    EXPECT_EQ(perfect->incrementNumber(), 2);
    PerfectText::ResetIncrement();
    PerfectText::ShowIncremental();
    EXPECT_EQ(Shown(), "ONE");
}

TEST_F(PerfectTextTest, TheIncrementSetterKeepsTheIndexInsideTheList) {
    perfect->data.incrementalPool = {"A", "B", "C"};
    // Values are clamped to 0 .. size - 1: -4 becomes 0, and both 3 and 99 become 2.
    const std::pair<int, int> cases[] = {{-4, 0}, {0, 0}, {2, 2}, {3, 2}, {99, 2}};
    for (auto [value, stored] : cases) {
        perfect->SetIncrementNumber(value);
        EXPECT_EQ(perfect->incrementNumber(), stored) << value;
    }
    // An empty list shows nothing and does not crash.
    perfect->data.incrementalPool.clear();
    perfect->SetIncrementNumber(5);
    // An empty list has no last index to clamp to, so the incremental call has to leave the
    // current word alone; KEEP makes any change visible.
    PerfectText::Show("KEEP");
    PerfectText::ShowIncremental();
    EXPECT_EQ(Shown(), "KEEP");
}

TEST_F(PerfectTextTest, AGameSceneLoadStartsTheListOver) {
    perfect->data.incrementalPool = {"ONE", "TWO", "THREE"};
    PerfectText::ShowIncremental();
    PerfectText::ShowIncremental();
    // Two shows have moved the index on, so the 0 below can only come from this event.
    GameManager::OnGameSceneLoad.Invoke();
    EXPECT_EQ(perfect->incrementNumber(), 0);
}

// The checks fall at 0.35 s, 0.75 s and 1.1 s after the show: slide finished, middle of the flare,
// everything over.
TEST_F(PerfectTextTest, TheBannerSlidesInFlaresItsGlowAndHidesItself) {
    const glm::vec2 start = perfect->startPoint->anchoredPosition();
    const glm::vec2 end = perfect->endPoint->anchoredPosition();
    PerfectText::Show("PERFECT!");
    EXPECT_EQ(GroupAt(), start);
    EXPECT_EQ(perfect->glow->Color.a, 0.f);
    Seconds(0.35f);  // the slide takes 0.3 s
    EXPECT_EQ(GroupAt(), end);
    EXPECT_NEAR(perfect->background->transform()->localScale().y, 1.f, 1e-4f);
    EXPECT_EQ(perfect->glow->Scale, 1.f);  // the glow waits 0.5 s

    Seconds(0.4f);  // 0.25 s into the flare: brighter than it ends, bigger than it began
    const float alpha = perfect->glow->Color.a;
    const float scale = perfect->glow->Scale;
    EXPECT_GT(alpha, 0.f);
    EXPECT_LT(alpha, 1.f);
    EXPECT_GT(scale, 1.f);
    EXPECT_LT(scale, 2.f);
    EXPECT_TRUE(BannerShown());

    Seconds(0.35f);
    EXPECT_FALSE(BannerShown());
    // The glow stays at its full size and only its alpha returns to 0, so the next show must reset
    // the scale to 1 itself.
    EXPECT_EQ(perfect->glow->Scale, 2.f);
    EXPECT_EQ(perfect->glow->Color.a, 0.f);
    EXPECT_NEAR(perfect->background->transform()->localScale().y, 0.f, 1e-4f);
}

TEST_F(PerfectTextTest, ASecondShowRestartsFromTheStartAtOnce) {
    const glm::vec2 start = perfect->startPoint->anchoredPosition();
    PerfectText::Show("ONE");
    Seconds(0.7f);
    // Makes sure the group has really moved, as otherwise the check for a jump back to the start
    // would prove nothing.
    ASSERT_NE(GroupAt(), start);
    PerfectText::Show("TWO");
    EXPECT_EQ(GroupAt(), start);
    EXPECT_EQ(Shown(), "TWO");
    EXPECT_EQ(perfect->glow->Scale, 1.f);
    // The first run's end does not hide the second banner early.
    Seconds(0.8f);
    EXPECT_TRUE(BannerShown());
    Seconds(0.5f);
    EXPECT_FALSE(BannerShown());
}

TEST_F(PerfectTextTest, TheGlowEnlargesEachLetterAboutItsOwnCentre) {
    PerfectTextGlow* glow = perfect->glow.get();
    perfect->glowText->SetText("AB C");
    glow->Scale = 1.f;
    glow->Rebuild();
    // A copy, since the next Rebuild() changes the glow's letters; a reference would compare the
    // new corners with themselves.
    const std::vector<PerfectTextGlow::Letter> before = glow->letters();
    ASSERT_EQ(before.size(), 3u);  // the space draws nothing
    glow->Scale = 2.f;
    glow->Color = engine::Color(1.f, 0.f, 0.f, 0.5f);
    glow->Rebuild();
    const auto& after = glow->letters();
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        glm::vec2 c0(0.f), c1(0.f);
        // The mean of the four corners is the letter's centre, so each corner adds a quarter.
        for (int k = 0; k < 4; ++k) {
            c0 += before[i].corners[k] * 0.25f;
            c1 += after[i].corners[k] * 0.25f;
        }
        EXPECT_NEAR(c0.x, c1.x, 1e-3f);  // same centre
        EXPECT_NEAR(c0.y, c1.y, 1e-3f);
        for (int k = 0; k < 4; ++k) {
            // Offsets are measured from each letter's own centre: a corner 5 to the left must end
            // up 10 to the left. Scaling about the middle of the whole word would move the centres
            // and fail the checks above.
            const glm::vec2 d0 = before[i].corners[k] - c0;
            const glm::vec2 d1 = after[i].corners[k] - c1;
            EXPECT_NEAR(d1.x, d0.x * 2.f, 1e-3f);
            EXPECT_NEAR(d1.y, d0.y * 2.f, 1e-3f);
            EXPECT_EQ(after[i].colors[k].a, 0.5f);
            EXPECT_EQ(after[i].colors[k].r, 1.f);
        }
    }
    EXPECT_EQ(perfect->glowText->color().a, 0.5f);
}

TEST_F(FloatingTextTest, ATextPopsUpDriftsFadesAndGoesBackToThePool) {
    // A fixed seed makes the random offset and drift the same on each run; the checks still use
    // ranges, not exact values.
    engine::Random::InitState(7);
    const glm::vec3 at(2.f, 1.f, -3.f);
    KorvelFloatingText* ft =
        KorvelFloatingText::TextAt(at, "+5", engine::Color(1.f, 0.8f, 0.f, 1.f));
    ASSERT_NE(ft, nullptr);
    EXPECT_EQ(ft->text->text(), "+5");
    EXPECT_EQ(ft->text->color().g, 0.8f);
    EXPECT_EQ(ft->transform()->localScale(), glm::vec3(0.f));
    const glm::vec3 start = ft->transform()->position();
    // The text appears at a random offset from the requested point, at most appearDistortion away
    // on each axis.
    const glm::vec3 off = start - at;
    EXPECT_LE(std::abs(off.x), ft->appearDistortion.x + 1e-5f);
    EXPECT_LE(std::abs(off.y), ft->appearDistortion.y + 1e-5f);
    EXPECT_LE(std::abs(off.z), ft->appearDistortion.z + 1e-5f);

    Seconds(0.55f);
    const glm::vec3 drift = ft->transform()->position() - start;
    EXPECT_NEAR(drift.x, 0.f, 1e-4f);  // straight along moveDirection (up)
    EXPECT_NEAR(drift.z, 0.f, 1e-4f);
    // moveAmount is a range, not a direction: x is the shortest and y the longest distance a text
    // may drift.
    EXPECT_GE(drift.y, ft->moveAmount.x - 1e-4f);
    EXPECT_LE(drift.y, ft->moveAmount.y + 1e-4f);
    EXPECT_NEAR(ft->transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_TRUE(ft->IsActive());
    Seconds(0.25f);
    // About 0.8 s in, the text is partly faded; by 1.15 s it is inactive. The pointer stays usable
    // because the object is kept for reuse, not destroyed.
    const float alpha = ft->text->color().a;
    EXPECT_GT(alpha, 0.f);
    EXPECT_LT(alpha, 1.f);
    Seconds(0.35f);
    EXPECT_FALSE(ft->IsActive());

    // The next one is the same object, white and opaque again.
    KorvelFloatingText* again = KorvelFloatingText::TextAt(at, "MISS");
    // Reuse carries a risk: the object still has the tint and faded alpha of its last use, so both
    // must be reset when no colour is given.
    EXPECT_EQ(again, ft);
    EXPECT_EQ(again->text->color(), engine::Color::white());
}

TEST_F(FloatingTextTest, ManyAtOnceAreSeparateObjects) {
    KorvelFloatingText* a = KorvelFloatingText::TextAt(glm::vec3(0.f), "1");
    // Taken while the first is still active, so the pool must supply another object instead of
    // handing out the same one.
    KorvelFloatingText* b = KorvelFloatingText::TextAt(glm::vec3(0.f), "2");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->text->text(), "1");
    EXPECT_EQ(b->text->text(), "2");
    Seconds(1.2f);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
}

// The plain fixture creates no pooler, so callers have to be ready for a null result.
TEST_F(WidgetFixture, AFloatingTextWithoutAPoolIsRefused) {
    EXPECT_EQ(KorvelFloatingText::TextAt(glm::vec3(0.f), "+1"), nullptr);
}
