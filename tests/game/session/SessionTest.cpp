/*
 * Checks the static session operations: level text, game events, moving to the next level and time
 * scaling. They act on shared state such as preferences, session hooks and the time scale, so the
 * tests select the memory backend before touching saved levels and clear each hook they install.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "game/session/SessionHooks.h"
#include "game/session/TimeManager.h"

using namespace engine;

// Four digits is a minimum width, so 12345 is written in full.
TEST(GameManager, LevelTextPadsToFourDigits) {
    Prefs::UseMemoryBackend();
    const std::pair<int, const char*> cases[] = {
        {0, "Level_0000"}, {12, "Level_0012"}, {9999, "Level_9999"}, {12345, "Level_12345"}};
    for (const auto& [level, text] : cases) {
        SaveData::SetCurrentLevel(level);
        EXPECT_EQ(GameManager::levelText(), text);
    }
}

TEST(GameManager, OperationsRaiseEventsEveryTimeAndReportLevelNumbers) {
    Prefs::UseMemoryBackend();
    SaveData::SetCurrentLevel(2);
    World world;
    world.CreateGameObject("GM")->AddComponent<GameManager>();
    std::vector<std::string> seen;
    std::vector<Subscription> subs;
    subs.push_back(GameManager::OnGameStarted.Subscribe([&] { seen.push_back("started"); }));
    subs.push_back(GameManager::OnGameOver.Subscribe([&] { seen.push_back("over"); }));
    subs.push_back(GameManager::OnGameStateChange.Subscribe(
        [&](GameStates s) { seen.push_back(ToString(s)); }));
    std::vector<std::pair<SessionHooks::LevelReport, int>> reports;
    SessionHooks::reportLevel = [&](SessionHooks::LevelReport r, int n) {
        reports.emplace_back(r, n);
    };
    GameManager::GameStarted();
    GameManager::GameStarted();  // no state check: the whole operation again
    GameManager::GameOver();
    // The hook is static and its lambda refers to the local reports, so it must be cleared before
    // the test returns.
    SessionHooks::reportLevel = nullptr;
    // Each operation raises its own event before the state change, and the second start repeats
    // both although the state is already Gameplay.
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "Gameplay", "started", "Gameplay", "over",
                                              "GameOver"}));
    // Two starts and one game over make three reports, so the failure is at index 2.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].first, SessionHooks::LevelReport::Fail);
    EXPECT_EQ(reports[2].second, 3);  // CurrentLevel + 1
    EXPECT_EQ(GameManager::CurrentState(), GameStates::GameOver);
}

TEST(GameManager, NextLevelRaisesTheSavedLevelAndCoversTheScreenFirst) {
    Prefs::UseMemoryBackend();
    SaveData::SetCurrentLevel(0);
    World world;
    std::function<void()> pending;
    SessionHooks::showLoadingCover = [&](std::function<void()> onShown) {
        // The callback is stored and not run, so the test sees the state between asking for the
        // cover and replacing the scene.
        pending = std::move(onShown);
    };
    GameManager::NextLevel();
    SessionHooks::showLoadingCover = nullptr;
    EXPECT_EQ(SaveData::CurrentLevel(), 1);
    EXPECT_TRUE(static_cast<bool>(pending));  // the scene is replaced only once the cover is up
}

TEST(TimeManager, SlidesTheTimeScaleOnRealTime) {
    World world;
    TimeManager::ChangeTimeScale(0.f, 0.5f, Ease::Linear);
    world.StepFrames(15);
    // 15 frames are about 0.25 s, half of the 0.5 s slide from 1 to 0. Measured in game time, the
    // slide would slow itself down and never reach 0.
    EXPECT_NEAR(Time::timeScale(), 0.5f, 0.05f);
    world.StepFrames(20);  // the slide keeps going as game time stops
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    TimeManager::ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    TimeManager::ChangeTimeScale(0.2f, 1.f);
    TimeManager::PauseGame();  // a set at once stops a running slide
    world.StepFrames(30);
    // Had the slide towards 0.2 survived the pause, these 30 frames would have moved the scale
    // away from 0.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
}
