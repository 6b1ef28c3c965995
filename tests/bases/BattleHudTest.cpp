/*
 * Drives the battle read-outs directly and checks their text, fill and visibility without a
 * battle. Fills, labels and Init act at once, while the countdown and the pop animations advance
 * only as the world is stepped. The read-outs that pop must cope with calls that overlap: a
 * repeated call must not restart the animation, and a Show must cancel a Close under way. In play
 * they are reset together by ScreenHooks::OnBattleReadoutsInitialize, which the later tests raise
 * by hand.
 */
#include "BasesFixture.h"
#include "game/ui/ScreenHooks.h"
#include "hud/UIBattleReadouts.h"
#include "hud/UIClearBaseText.h"
#include "hud/UICoinDroneText.h"
#include "hud/UIReloadText.h"
#include "hud/UITurretBulletText.h"
#include "hud/UITurretShootBar.h"
#include "hud/UIZombieNestHealtBar.h"

namespace {

class BattleHudTest : public BasesTest {
protected:
    // The base set-up goes first because it makes the world. The HUD is built here without the
    // managers; BuildManagers would build a second one and overwrite hud.
    void SetUp() override {
        BasesTest::SetUp();
        engine::ActivationBatch batch;
        engine::GameObject* canvas = world->CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        hud = BuildBattleHud(canvas->transform());
    }
};

TEST_F(BattleHudTest, WallBarFillsAndLabelsByBase) {
    struct Case {
        BaseType type;
        float ratio;
        const char* label;  // null: the label stays as it was
    };
    const Case cases[] = {
        {BaseType::Base1, 0.25f, "墙 1 "},
        {BaseType::Base2, 0.5f, "墙 2 "},
        {BaseType::Base3, 1.f, "墙 3 "},
        {BaseType::None, 0.4f, nullptr},
    };
    UIBaseWallHealth* bar = hud.wallHealth;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        // A marker text, so that a label left alone can be told from one written again.
        bar->baseText->SetText("before");
        bar->FillWallHealthBar(c.ratio, c.type);
        EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), c.ratio);
        EXPECT_EQ(bar->baseText->text(), c.label ? c.label : "before");
    }
    bar->HideBar();
    EXPECT_FALSE(bar->visual->activeSelf());
    // Init has three things to undo or set here: the bar is hidden, filled to 0.4 and labelled
    // "before".
    bar->Init();
    EXPECT_TRUE(bar->visual->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 1.f);
    EXPECT_EQ(bar->baseText->text(), "墙 1 ");
}

TEST_F(BattleHudTest, NestBarStartsFullAndHidden) {
    UIZombieNestHealtBar* bar = hud.nestHealth;
    // Shown and partly filled first, so that Init has something to reset. Unlike the wall bar,
    // this one ends hidden.
    bar->ShowBar();
    bar->FillWallHealthBar(0.3f);
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0.3f);
    bar->Init();
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 1.f);
    EXPECT_FALSE(bar->visual->activeSelf());
}

TEST_F(BattleHudTest, CoinDroneCountdownShowsWholeSecondsThenSleeps) {
    UICoinDroneText* text = hud.coinDroneText;
    text->Init();
    EXPECT_EQ(text->droneCountdownText->text(), "睡觉  ");
    // The number is rounded to the nearest whole second: 3.4 shows 3, 1.9 shows 2 and 0.4 shows 0.
    // So "0" can be on screen while the countdown is still running.
    text->SetCountDown(3.4f);
    EXPECT_EQ(text->droneCountdownText->text(), "3");
    EXPECT_EQ(text->droneCountdownText->color(), text->countdownTextColor);
    world->StepSeconds(1.5f);  // 1.9 left
    EXPECT_EQ(text->droneCountdownText->text(), "2");
    world->StepSeconds(1.5f);  // 0.4 left
    EXPECT_EQ(text->droneCountdownText->text(), "0");
    EXPECT_TRUE(text->canCountdown);
    // Goes 0.1 s past the end; the remaining time must stop at 0 and not turn negative.
    world->StepSeconds(0.5f);
    EXPECT_EQ(text->droneCountdownText->text(), "睡觉  ");
    EXPECT_EQ(text->droneCountdownText->color(), text->activateTextColor);
    EXPECT_FALSE(text->canCountdown);
    EXPECT_FLOAT_EQ(text->currentCountdown, 0.f);
}

TEST_F(BattleHudTest, ReloadPromptPopsInAndOut) {
    UIReloadText* reload = hud.reloadText;
    world->StepFrames(1);
    EXPECT_FALSE(reload->visual->activeSelf());
    reload->Show();
    EXPECT_TRUE(reload->visual->activeSelf());
    EXPECT_TRUE(reload->isOpening());
    world->StepSeconds(1.1f);
    EXPECT_FALSE(reload->isOpening());
    EXPECT_NEAR(reload->reloadText->transform()->localScale().x, 1.f, 1e-4f);

    // The close takes between 0.5 and 1.1 s. Had the second call at 0.5 s started it again, the
    // prompt would still be visible at 1.1 s.
    reload->Close();
    world->StepSeconds(0.5f);
    EXPECT_TRUE(reload->visual->activeSelf());
    reload->Close();  // ignored while closing: it still ends on time
    world->StepSeconds(0.6f);
    EXPECT_FALSE(reload->visual->activeSelf());
    EXPECT_FALSE(reload->isClosing());

    // Shown again half-way through a close: the close must not hide it afterwards.
    reload->Show();
    world->StepSeconds(1.1f);
    reload->Close();
    world->StepSeconds(0.5f);
    reload->Show();
    // Runs well past the moment the interrupted close would have ended, so a late hide would be
    // caught.
    world->StepSeconds(1.5f);
    EXPECT_TRUE(reload->visual->activeSelf());
    EXPECT_NEAR(reload->reloadText->transform()->localScale().x, 1.f, 1e-4f);
}

TEST_F(BattleHudTest, ShootBarOpensOnlyWhenHiddenAndClosesOnlyWhenShown) {
    UITurretShootBar* bar = hud.shootBar;
    world->StepFrames(1);
    // Closing a hidden bar must do nothing, not even mark it as closing.
    bar->Close();
    EXPECT_FALSE(bar->isClosing());
    bar->Open();
    world->StepSeconds(0.4f);
    EXPECT_TRUE(bar->visual->activeSelf());
    bar->Open();  // already shown: no second pop from zero
    // Checked without a step in between: a second pop would have put the scale back to zero.
    EXPECT_NEAR(bar->visual->transform()->localScale().x, 1.f, 1e-4f);
    bar->FillBar(0.6f);
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0.6f);
    bar->Close();
    world->StepSeconds(0.4f);
    EXPECT_FALSE(bar->visual->activeSelf());
}

TEST_F(BattleHudTest, BulletTextShowsTheCount) {
    UITurretBulletText* text = hud.bulletText;
    text->UpdateBulletAmount(12);
    EXPECT_EQ(text->bulletAmountText->text(), "X 12");
    text->Open();
    EXPECT_TRUE(text->area->activeSelf());
    // Init hides the area but leaves the count, so the text still reads "X 12" the next time it
    // opens.
    text->Init();
    EXPECT_FALSE(text->area->activeSelf());
    EXPECT_EQ(text->bulletAmountText->text(), "X 12");
}

TEST_F(BattleHudTest, InGamePanelInitialisesEveryReadout) {
    world->StepFrames(1);
    // These four are put into the opposite of their starting state so that the event has something
    // to change. The shoot bar is left alone and must simply stay hidden.
    hud.wallHealth->HideBar();
    hud.nestHealth->ShowBar();
    hud.coinDroneText->SetCountDown(9.f);
    hud.bulletText->area->SetActive(true);
    ScreenHooks::OnBattleReadoutsInitialize.Invoke();
    EXPECT_TRUE(hud.wallHealth->visual->activeSelf());
    EXPECT_FALSE(hud.nestHealth->visual->activeSelf());
    EXPECT_EQ(hud.coinDroneText->droneCountdownText->text(), "睡觉  ");
    EXPECT_FALSE(hud.bulletText->area->activeSelf());
    EXPECT_FALSE(hud.shootBar->visual->activeSelf());
}

// With two read-outs of a kind in the world the first made is initialised, its object active
// or not; one destroyed this frame no longer counts.
TEST_F(BattleHudTest, ReadoutsInitialisedAreTheFirstOfTheirKindStillThere) {
    world->StepFrames(1);
    engine::GameObject* otherCanvas = world->CreateGameObject("Other Canvas");
    otherCanvas->AddComponent<engine::Canvas>();
    otherCanvas->AddComponent<engine::RectTransform>();
    const BattleHudObjects other = BuildBattleHud(otherCanvas->transform());
    // With both bars hidden, the one that is visible after the event is the one that was
    // initialised.
    auto hideBoth = [&] {
        hud.wallHealth->HideBar();
        other.wallHealth->HideBar();
    };

    hideBoth();
    hud.wallHealth->gameObject()->SetActive(false);
    ScreenHooks::OnBattleReadoutsInitialize.Invoke();
    // activeSelf is the visual's own flag, so it can be true although the object above it is
    // switched off.
    EXPECT_TRUE(hud.wallHealth->visual->activeSelf()) << "the first, though switched off";
    EXPECT_FALSE(other.wallHealth->visual->activeSelf());

    hideBoth();
    // No frame is stepped after this, so the bar can still be read below, yet the event must
    // already pass over it.
    world->Destroy(hud.wallHealth);
    ScreenHooks::OnBattleReadoutsInitialize.Invoke();
    EXPECT_FALSE(hud.wallHealth->visual->activeSelf()) << "destroyed this frame";
    EXPECT_TRUE(other.wallHealth->visual->activeSelf());
}

TEST_F(BattleHudTest, ClearBaseBannerShowKillsClose) {
    UIClearBaseText* banner = hud.clearBaseText;
    world->StepFrames(1);
    banner->Show();
    world->StepSeconds(1.1f);
    banner->Close();
    world->StepSeconds(0.5f);
    // Comes 0.5 s into the close. By the check, 1.6 s after Close was called, the banner must be
    // back at full size and not hidden by the old animation.
    banner->Show();
    world->StepSeconds(1.1f);
    EXPECT_TRUE(banner->visual->activeSelf());
    EXPECT_NEAR(banner->clearBaseText->transform()->localScale().x, 1.f, 1e-4f);
}

}  // namespace
