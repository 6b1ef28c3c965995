// The two bars fed by static events: the pile's bar (UiStackBar) and the battle's bar
// (UiWarBar): what they listen to while shown, how they fade and slide, where they come back.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "hud/UiStackBar.h"
#include "hud/UiWarBar.h"

namespace {

template <class Bar>
struct EventBar {
    Bar* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Label* text = nullptr;
    engine::CanvasGroup* group = nullptr;
};

template <class Bar>
EventBar<Bar> MakeBar(WidgetFixture& f, const char* name, glm::vec2 at) {
    EventBar<Bar> b;
    f.world->BeginActivationBatch();
    engine::RectTransform* root = f.Rect(name, nullptr, at, {400.f, 40.f});
    root->transform()->SetLocalPosition({1.f, 2.f, 3.f});
    b.group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    b.group->SetAlpha(0.f);
    b.fill = f.FilledImage("Fill", root->transform());
    b.text = f.Text("Count", root->transform());
    b.bar = root->gameObject()->AddComponent<Bar>();
    b.bar->fill = b.fill;
    b.bar->stackText = b.text;
    b.bar->useText = true;
    b.bar->showMaxLimit = true;
    b.bar->canvasGroup = b.group;
    b.bar->MaxLimit = 5.f;
    f.world->EndActivationBatch();
    return b;
}

struct EventBarsTest : WidgetFixture {};

}  // namespace

// Shown, the pile's bar follows its event ("3/5", fill 0.6) and fades in over 0.15 s; hidden,
// it fades out over 0.2 s, slides half a unit to the left and no longer listens; shown again
// it slides back to where it was built.
TEST_F(EventBarsTest, ThePilesBarListensWhileShownFadesAndSlidesBack) {
    auto b = MakeBar<UiStackBar>(*this, "StackBar", glm::vec2(0.f));
    const glm::vec3 home = b.bar->transform()->localPosition();
    UiStackBar::UpdateBar(3.f);
    EXPECT_FLOAT_EQ(b.fill->fillAmount(), 1.f) << "a hidden bar heard its event";

    b.bar->Appear(false, 0.f);
    UiStackBar::UpdateBar(3.f);
    EXPECT_EQ(b.text->text(), "3/5");
    EXPECT_FLOAT_EQ(b.fill->fillAmount(), 0.6f);
    Seconds(0.16f);
    EXPECT_FLOAT_EQ(b.group->alpha(), 1.f);

    b.bar->Disappear(false, 0.f);
    Seconds(0.21f);
    EXPECT_FLOAT_EQ(b.group->alpha(), 0.f);
    EXPECT_NEAR(b.bar->transform()->localPosition().x, home.x - 0.5f, 1e-4f);
    UiStackBar::UpdateBar(5.f);
    EXPECT_EQ(b.text->text(), "3/5") << "a hidden bar heard its event";

    b.bar->Appear(false, 0.f);
    Seconds(0.31f);
    EXPECT_NEAR(glm::distance(b.bar->transform()->localPosition(), home), 0.f, 1e-4f);
    UiStackBar::UpdateBar(5.f);
    EXPECT_EQ(b.text->text(), "5/5");
    EXPECT_FLOAT_EQ(b.fill->fillAmount(), 1.f);
    b.bar->Disappear(true, 0.f);
    EXPECT_FLOAT_EQ(b.group->alpha(), 0.f);
}

// The battle's bar starts empty at every appearance, fades out over 0.4 s sliding 30 units to
// the left, and comes back to its own place each time, however often it goes and comes.
TEST_F(EventBarsTest, TheBattlesBarStartsEmptyAndComesBackToItsPlace) {
    auto b = MakeBar<UiWarBar>(*this, "WarBar", {100.f, -300.f});
    auto* rt = b.bar->GetComponent<engine::RectTransform>();
    for (int round = 0; round < 3; ++round) {
        b.bar->Appear(round == 2, 0.f);
        EXPECT_FLOAT_EQ(b.fill->fillAmount(), 0.f);
        EXPECT_EQ(b.text->text(), "0/5");
        EXPECT_EQ(rt->anchoredPosition(), glm::vec2(100.f, -300.f)) << "round " << round;
        Seconds(0.16f);
        EXPECT_FLOAT_EQ(b.group->alpha(), 1.f);
        UiWarBar::UpdateBar(4.f);
        EXPECT_EQ(b.text->text(), "4/5");
        b.bar->Disappear(false, 0.f);
        Seconds(0.41f);
        EXPECT_FLOAT_EQ(b.group->alpha(), 0.f);
        EXPECT_NEAR(rt->anchoredPosition().x, 70.f, 1e-3f);
        UiWarBar::UpdateBar(1.f);
        EXPECT_EQ(b.text->text(), "4/5") << "a hidden bar heard its event";
    }
}
