/*
 * Moves the four screen panels through game states and checks which ones are active, how opaque
 * they are and whether they block taps. A state change fades the leaving panel out first and holds
 * the arriving one back until that fade is over, each fade taking 0.5 s by default. The tests
 * therefore step the clock between a change and its checks, and several look just before and just
 * after a boundary. Hooks raised by the panels are counted through subscriptions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ScreensFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/session/GameManager.h"
#include "game/ui/BasePanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/ScreenHooks.h"
#include "game/ui/UIManager.h"

using engine::GameObject;

namespace {

class Panels : public ScreensTest {
protected:
    // The order matters: the first test compares this list with UIManager's allPanels index by
    // index.
    std::vector<GameObject*> AllPanels() const {
        return {screens.mainMenuPanel, screens.inGamePanel, screens.gameOverPanel,
                screens.levelCompletePanel};
    }
};

}  // namespace

TEST_F(Panels, StartHiddenAndCollectedInHierarchyOrder) {
    world.StepFrames(1);
    UIManager* ui = screens.uiManager;
    ASSERT_EQ(ui->allPanels.size(), 4u);
    const std::vector<GameObject*> expected = AllPanels();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ui->allPanels[i]->gameObject(), expected[i]);
        EXPECT_FALSE(expected[i]->activeSelf()) << expected[i]->name();
        EXPECT_FLOAT_EQ(Alpha(expected[i]), 0.f);
    }
    EXPECT_TRUE(ui->activePanels.empty());
}

TEST_F(Panels, EachStateShowsItsOwnPanelOnly) {
    struct Step {
        GameStates state;
        GameObject* shown;
    };
    // The main menu and play screens come up twice, so a panel also has to return after being
    // hidden. The null entry stands for a state in which no panel is shown.
    const Step steps[] = {
        {GameStates::MainMenu, screens.mainMenuPanel},
        {GameStates::Gameplay, screens.inGamePanel},
        {GameStates::GameOver, screens.gameOverPanel},
        {GameStates::MainMenu, screens.mainMenuPanel},
        {GameStates::Gameplay, screens.inGamePanel},
        {GameStates::LevelCompleted, screens.levelCompletePanel},
        {GameStates::LoadingLevel, nullptr},
    };
    world.StepFrames(1);
    for (const Step& s : steps) {
        GameManager::SetCurrentState(s.state);
        // Longer than a 0.5 s fade out followed by a 0.5 s fade in, so the panels are at rest when
        // they are read.
        Seconds(1.2f);
        for (GameObject* panel : AllPanels()) {
            const bool shown = panel == s.shown;
            EXPECT_EQ(panel->activeSelf(), shown) << ToString(s.state) << " " << panel->name();
            EXPECT_FLOAT_EQ(Alpha(panel), shown ? 1.f : 0.f)
                << ToString(s.state) << " " << panel->name();
        }
        const auto& active = screens.uiManager->activePanels;
        ASSERT_EQ(active.size(), s.shown ? 1u : 0u) << ToString(s.state);
        if (s.shown) {
            EXPECT_EQ(active[0]->gameObject(), s.shown);
        }
    }
}

TEST_F(Panels, NewPanelFadesInOnlyAfterTheLeavingOneIsGone) {
    world.StepFrames(1);
    GameManager::SetCurrentState(GameStates::MainMenu);
    Seconds(1.f);
    GameManager::SetCurrentState(GameStates::Gameplay);
    // The in-game panel is switched on at once but waits for the menu's 0.5 s fade.
    EXPECT_TRUE(screens.inGamePanel->activeSelf());
    Seconds(0.25f);
    EXPECT_NEAR(Alpha(screens.mainMenuPanel), 0.5f, 0.05f);
    EXPECT_FALSE(Blocks(screens.mainMenuPanel));  // a leaving panel takes no more taps
    EXPECT_FLOAT_EQ(Alpha(screens.inGamePanel), 0.f);
    // Now 0.45 s after the change: the menu's fade has 0.05 s left, so the new panel must still be
    // fully clear.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Alpha(screens.inGamePanel), 0.f);
    Seconds(0.3f);  // 0.75 s: a quarter of a second into the in-game fade
    EXPECT_FALSE(screens.mainMenuPanel->activeSelf());
    EXPECT_NEAR(Alpha(screens.inGamePanel), 0.5f, 0.05f);
    // At 1.05 s both fades, which end at 0.5 s and 1.0 s, are over.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(screens.inGamePanel), 1.f);
}

TEST_F(Panels, APanelOfBothEndStatesStaysUpWithoutANewFade) {
    auto* over = screens.gameOverPanel->GetComponent<GameOverPanel>();
    // Both end states are listed, so going from one to the other should neither hide this panel
    // nor start its fade again.
    over->appearStates = {GameStates::GameOver, GameStates::LevelCompleted};
    world.StepFrames(1);
    GameManager::SetCurrentState(GameStates::GameOver);
    Seconds(1.f);
    GameManager::SetCurrentState(GameStates::LevelCompleted);
    // The alpha is read on every frame, because a short dip and recovery would go unseen if only
    // the end were checked.
    for (int i = 0; i < 60; ++i) {
        world.StepFrames(1);
        ASSERT_FLOAT_EQ(Alpha(screens.gameOverPanel), 1.f) << "frame " << i;
    }
    EXPECT_FALSE(engine::Tween::IsTweening(over->cg()));
    EXPECT_FLOAT_EQ(Alpha(screens.levelCompletePanel), 1.f);
    // The shared panel and the level-complete panel are both up.
    EXPECT_EQ(screens.uiManager->activePanels.size(), 2u);
}

TEST_F(Panels, ComingBackDuringItsFadeOutLeavesThePanelShown) {
    world.StepFrames(1);
    GameManager::SetCurrentState(GameStates::MainMenu);
    Seconds(1.f);
    GameManager::SetCurrentState(GameStates::Gameplay);
    Seconds(0.2f);  // the menu is half faded out
    GameManager::SetCurrentState(GameStates::MainMenu);
    // Two seconds outlast the interrupted fade out, so if its switch-off at the end were still
    // pending it would hide the menu again and fail the checks below.
    Seconds(2.f);
    EXPECT_TRUE(screens.mainMenuPanel->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(screens.mainMenuPanel), 1.f);
    EXPECT_TRUE(Blocks(screens.mainMenuPanel));
    EXPECT_FALSE(screens.inGamePanel->activeSelf());
}

TEST_F(Panels, AppearAndDisappearReportTheirLengthWithoutTheExtraDelay) {
    world.StepFrames(1);
    auto* panel = screens.gameOverPanel->GetComponent<GameOverPanel>();
    panel->appearTime = 0.3f;
    panel->appearDelay = 0.2f;
    panel->disappearTime = 0.4f;
    panel->disappearDelay = 0.1f;
    // The result is appearDelay plus appearTime, 0.2 + 0.3 = 0.5. The extra second passed in is
    // left out of it but still holds the fade back, which runs from 1.2 s to 1.5 s.
    EXPECT_FLOAT_EQ(panel->Appear(1.f), 0.5f);
    Seconds(1.15f);
    EXPECT_FLOAT_EQ(Alpha(screens.gameOverPanel), 0.f);  // 1 + 0.2 s of delay
    // This brings the total to 1.6 s, just past the end of the fade.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(Alpha(screens.gameOverPanel), 1.f);
    EXPECT_FLOAT_EQ(panel->Disappear(0.f), 0.5f);
    // The delay of 0.1 s and the fade of 0.4 s end at 0.5 s, after which the panel is switched
    // off.
    Seconds(0.55f);
    EXPECT_FALSE(screens.gameOverPanel->activeSelf());
}

TEST_F(Panels, MenuAppearanceAsksTheUpgradeListToFill) {
    int upgrades = 0, readouts = 0;
    engine::Subscription a = ScreenHooks::OnUpgradeListInitialize.Subscribe([&] { ++upgrades; });
    engine::Subscription b = ScreenHooks::OnBattleReadoutsInitialize.Subscribe([&] { ++readouts; });
    world.StepFrames(1);
    GameManager::SetCurrentState(GameStates::MainMenu);
    // No panel is leaving, so the menu's appearance has nothing to wait for and its hook is raised
    // within this tenth of a second.
    Seconds(0.1f);
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(readouts, 0);
    GameManager::SetCurrentState(GameStates::Gameplay);
    Seconds(0.4f);
    EXPECT_EQ(readouts, 0);  // the in-game fade has not started yet
    // 0.7 s after the change the menu's 0.5 s fade is over and the in-game one has begun, which
    // raises the readouts hook. Raised at the state change itself, it would have been counted in
    // the check above.
    Seconds(0.3f);
    EXPECT_EQ(readouts, 1);
}

TEST_F(Panels, SettingsButtonReachesTheSettingsMenu) {
    int opened = 0;
    engine::Subscription s = ScreenHooks::OnSettingsButtonClick.Subscribe([&] { ++opened; });
    world.StepFrames(1);
    // The loading cover is taken away first, so that it does not lie between the finger and the
    // button.
    UIManager::HideLoading(nullptr, true);
    GameManager::SetCurrentState(GameStates::MainMenu);
    Seconds(1.f);
    ASSERT_EQ(screens.settingsButton->name(), "SettingsButton");
    // The tap is a touch injected at the button's centre, so it reaches the hook by the same route
    // as a player's finger.
    Tap(screens.settingsButton);
    EXPECT_EQ(opened, 1);
}
