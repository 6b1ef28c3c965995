/*
 * Checks that saving keeps the higher of the session score and the stored best, using in-memory
 * preferences.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/score/ScoreManager.h"

using namespace engine;

TEST(ScoreManager, BestScoreOnlyGrows) {
    Prefs::UseMemoryBackend();
    World world;
    auto* sm = world.CreateGameObject("Score")->AddComponent<ScoreManager>();
    int changes = 0;
    Subscription sub = ScoreManager::OnScoreChange.Subscribe([&] { ++changes; });
    sm->SaveGains();  // 0 does not beat the default 0: nothing written
    EXPECT_FALSE(Prefs::HasKey("BestScoreKey"));
    sm->SetScore(40);
    sm->SetScore(40);
    // Setting the same score twice still raises the event twice, so listeners cannot assume that
    // the value differs.
    EXPECT_EQ(changes, 2);
    sm->SaveGains();
    EXPECT_DOUBLE_EQ(ScoreManager::BestScore(), 40.0);
    sm->SetScore(12);
    sm->SaveGains();
    EXPECT_DOUBLE_EQ(ScoreManager::BestScore(), 40.0);
}
