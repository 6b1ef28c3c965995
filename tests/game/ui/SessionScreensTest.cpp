// The screens inside a running session: the bootstrap scene loads "GameScene", whose builder
// makes the session managers and the screens, and the cover, the menu and the end screens
// work the loop a player goes through.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/session/GameManager.h"
#include "game/session/LevelManager.h"
#include "game/session/LoadingManager.h"
#include "game/session/SaveData.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/LoadingBlackout.h"
#include "game/ui/UIManager.h"

using engine::GameObject;

namespace {

class Session : public WaitWorldTest {
protected:
    Session() {
        scenes.RegisterScene("Bootstrap", [](engine::Scene& scene) {
            auto* lm = scene.world()
                           ->CreateGameObject("LoadingManager", &scene)
                           ->AddComponent<LoadingManager>();
            lm->initialScene = GameManager::GameSceneName;
        });
        scenes.RegisterScene(GameManager::GameSceneName, [this](engine::Scene& scene) {
            ++gameSceneBuilds;
            engine::World& w = *scene.world();
            w.CreateGameObject("LevelManager", &scene)->AddComponent<LevelManager>();
            w.CreateGameObject("GameManager", &scene)->AddComponent<GameManager>();
            screens = BuildScreens(w, scene);
        });
        scenes.LoadScene("Bootstrap", engine::LoadSceneMode::Single, engine::LoadTiming::Immediate);
    }

    // Runs until the session reaches `state` (at most `seconds`).
    bool RunUntil(GameStates state, float seconds = 5.f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (GameManager::CurrentState() == state) return true;
            world.StepFrames(1);
        }
        return GameManager::CurrentState() == state;
    }

    GameObject* Named(const std::string& name) const { return world.Find(name); }

    engine::SceneLoader& scenes = world.Service<engine::SceneLoader>();
    ScreenObjects screens;
    int gameSceneBuilds = 0;
};

}  // namespace

TEST_F(Session, CoverHidesAfterTheLoadAndStartButtonBeginsPlay) {
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    GameObject* cover = screens.loadingBlackout;
    // Held for a second, then faded out over half a second.
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(Alpha(cover), 1.f);
    EXPECT_TRUE(Blocks(cover));
    Tap(screens.startButton);  // under the cover: swallowed
    EXPECT_EQ(GameManager::CurrentState(), GameStates::MainMenu);
    Seconds(0.3f);
    EXPECT_GT(Alpha(cover), 0.f);
    EXPECT_LT(Alpha(cover), 1.f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Alpha(cover), 0.f);
    EXPECT_FALSE(Blocks(cover));

    GameObject* start = Named("StartButton");
    ASSERT_NE(start, nullptr);
    Tap(start);
    EXPECT_EQ(GameManager::CurrentState(), GameStates::Gameplay);
    Seconds(1.2f);
    EXPECT_FALSE(screens.mainMenuPanel->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(screens.inGamePanel), 1.f);
}

TEST_F(Session, TapToContinueCoversTheScreenThenReloadsTheSameLevelOnce) {
    SaveData::SetCurrentLevel(3);
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    Seconds(2.f);
    GameManager::GameStarted();
    Seconds(1.f);
    GameManager::GameOver();
    Seconds(1.2f);
    ASSERT_EQ(gameSceneBuilds, 1);
    engine::Ref<UIManager> oldUi(screens.uiManager);
    GameObject* cover = screens.loadingBlackout;

    GameObject* tap = screens.gameOverPanel->transform()->Find("TapToContinue")->gameObject();
    Tap(tap);
    Tap(tap);  // a second tap of the same showing does nothing
    EXPECT_TRUE(screens.gameOverPanel->GetComponent<GameOverPanel>()->isTapToContinueClicked);
    EXPECT_GT(Alpha(cover), 0.f);
    EXPECT_LT(Alpha(cover), 1.f);
    EXPECT_TRUE(Blocks(cover));
    EXPECT_TRUE(oldUi);  // the scene is only replaced once the cover is fully shown

    Seconds(0.5f);
    EXPECT_FALSE(oldUi);
    EXPECT_EQ(gameSceneBuilds, 1 + 1);
    EXPECT_EQ(SaveData::CurrentLevel(), 3);
    // The new scene starts covered and uncovers itself after its hold time.
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_FLOAT_EQ(Alpha(screens.loadingBlackout), 1.f);
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(Alpha(screens.loadingBlackout), 0.f);
    EXPECT_EQ(gameSceneBuilds, 2);
}

TEST_F(Session, LevelCompleteContinuesWithTheNextLevel) {
    SaveData::SetCurrentLevel(0);
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    Seconds(2.f);
    GameManager::GameStarted();
    Seconds(0.2f);
    GameManager::LevelCompleted();
    Seconds(1.2f);
    ASSERT_TRUE(ui.ClickButtonByName("TapToContinue"));
    ui.ClickButtonByName("TapToContinue");  // a double tap advances one level only
    Seconds(1.f);
    EXPECT_EQ(SaveData::CurrentLevel(), 1);
    EXPECT_EQ(gameSceneBuilds, 2);
}

TEST_F(Session, ReloadHooksBelongToTheLiveScreens) {
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_TRUE(SessionHooks::showLoadingCover);
    EXPECT_TRUE(SessionHooks::hideLoadingCover);
    // A reload replaces the screens; the new manager's hooks must survive the old one's end.
    GameManager::ReloadLevel();
    Seconds(0.6f);
    ASSERT_EQ(gameSceneBuilds, 2);
    EXPECT_TRUE(SessionHooks::showLoadingCover);
    EXPECT_TRUE(SessionHooks::hideLoadingCover);
    bool shown = false;
    SessionHooks::ShowLoadingCover([&] { shown = true; });
    EXPECT_FALSE(shown);
    Seconds(0.6f);
    EXPECT_TRUE(shown);
}
