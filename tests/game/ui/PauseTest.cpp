#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/session/GameManager.h"
#include "game/ui/ScreenHooks.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiPauseButton.h"
#include "game/ui/UiPausePanel.h"

namespace {

class Pause : public ScreensTest {
protected:
    Pause() {
        world.StepFrames(1);
        UIManager::HideLoading(nullptr, true);
        GameManager::SetCurrentState(GameStates::Gameplay);
        Seconds(1.f);
    }
    ~Pause() override { engine::Time::SetTimeScale(1.f); }

    UiPauseButton* button() const { return screens.pauseButton->GetComponent<UiPauseButton>(); }

    std::vector<std::string> triggers;
    engine::Subscription stick = ScreenHooks::OnStickTrigger.Subscribe(
        [this](std::string_view t) { triggers.emplace_back(t); });
};

}  // namespace

TEST_F(Pause, OpeningStopsTimeHalfASecondLaterAndClosingRestartsItAtOnce) {
    EXPECT_FLOAT_EQ(Alpha(screens.pausePanel), 0.f);  // closed itself before its first frame
    EXPECT_FALSE(Blocks(screens.pausePanel));
    Tap(screens.pauseButton);
    EXPECT_TRUE(button()->isPanelActive);
    EXPECT_TRUE(Blocks(screens.pausePanel));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(screens.pausePanel), 1.f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);

    // Paused, the button still answers: it is drawn over the pause panel.
    Tap(screens.pauseButton);
    EXPECT_FALSE(button()->isPanelActive);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(Blocks(screens.pausePanel));
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Alpha(screens.pausePanel), 0.f);
    EXPECT_EQ(triggers, (std::vector<std::string>{"ToCross", "ToStick"}));
}

TEST_F(Pause, OpenPanelSwallowsTapsMeantForTheReadouts) {
    const glm::vec2 middle{540.f, 960.f};
    engine::Graphic* before = ui.Raycast(middle);
    EXPECT_EQ(before, nullptr);  // the play screen lets taps through to the game
    Tap(screens.pauseButton);
    engine::Graphic* hit = ui.Raycast(middle);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), screens.pausePanel);
}

TEST_F(Pause, OpenAndCloseWithinHalfASecondLeavesTheGameRunning) {
    Tap(screens.pauseButton);
    Seconds(0.2f);
    Tap(screens.pauseButton);
    Seconds(0.2f);
    Tap(screens.pauseButton);  // open again: only this opening's pause may land
    Seconds(0.2f);
    Tap(screens.pauseButton);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(button()->isPanelActive);
}

TEST_F(Pause, LeavingPlayWhilePausingNeverLeavesTheGameStopped) {
    Tap(screens.pauseButton);
    Seconds(0.1f);
    // A zombie's blow lands before the pause does; the play screen fades away.
    GameManager::SetCurrentState(GameStates::GameOver);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Alpha(screens.gameOverPanel), 1.f);
    EXPECT_FALSE(button()->isPanelActive);
    EXPECT_EQ(triggers.back(), "ToStick");
}

namespace {

void PressKey(engine::World& world, engine::Input& input, engine::KeyCode key) {
    input.InjectKey(key, true);
    world.StepFrames(1);
    input.InjectKey(key, false);
    world.StepFrames(1);
}

}  // namespace

// Esc and the button open the one pause panel, which says how to go on; Esc again, or a tap
// anywhere on the panel, resumes.
TEST_F(Pause, EscAndTheButtonOpenTheSamePanelAndATapOrEscResumes) {
    engine::GameObject* hint = world.Find("PausedHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->GetComponent<engine::Label>()->text().find("Esc"), std::string::npos);

    PressKey(world, input, engine::KeyCode::Escape);
    EXPECT_TRUE(button()->isPanelActive) << "Esc opens the pause";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    PressKey(world, input, engine::KeyCode::Escape);
    EXPECT_FALSE(button()->isPanelActive) << "Esc again resumes";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    Seconds(0.3f);

    Tap(screens.pauseButton);
    EXPECT_TRUE(button()->isPanelActive);
    Seconds(0.6f);
    TapAt({540.f, 700.f});  // on the panel, away from the button
    EXPECT_FALSE(button()->isPanelActive) << "a tap on the panel resumes";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(triggers, (std::vector<std::string>{"ToCross", "ToStick", "ToCross", "ToStick"}));

    // Outside play Esc does nothing.
    GameManager::SetCurrentState(GameStates::MainMenu);
    Seconds(1.f);
    PressKey(world, input, engine::KeyCode::Escape);
    EXPECT_FALSE(button()->isPanelActive);
}
