/*
 * Checks which level template a saved level number selects and that the manager instantiates it
 * once. SelectLevel is tested as plain arithmetic, then Create is run on a small set of templates.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GameStates.h"
#include "game/session/LevelManager.h"
#include "game/session/SaveData.h"

using namespace engine;

// Below size the level is its own index. Beyond it the index is repeat + (level - size) % (size -
// repeat): with size 10 and repeat 3, level 16 gives 3 + 6 % 7 = 9 and level 17 wraps to 3.
TEST(LevelManager, TemplatesOnceThenTheTailCycles) {
    struct Case {
        int level, size, repeat, expected;
    };
    const Case cases[] = {
        {0, 10, 3, 0}, {9, 10, 3, 9}, {10, 10, 3, 3}, {16, 10, 3, 9}, {17, 10, 3, 3},
        {3, 3, 0, 0},  {5, 3, 0, 2},  {6, 3, 2, 2},   {1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelManager::SelectLevel(c.level, c.size, c.repeat), c.expected)
            << "level " << c.level << " of " << c.size << " repeat " << c.repeat;
    }
}

TEST(LevelManager, BadRepeatIndexIsLoggedNotADivisionByZero) {
    LogCapture log;
    // A repeat equal to size leaves a cycle of length zero. The result 2 matches a cycle over the
    // whole list, 0 + (12 - 10) % 10.
    EXPECT_EQ(LevelManager::SelectLevel(12, 10, 10), 2);
    EXPECT_EQ(LevelManager::SelectLevel(4, 0, 0), -1);
    EXPECT_EQ(log.Count(LogLevel::Error, "repeatIndex"), 1);
}

TEST(LevelManager, CreateCopiesTheSavedLevelsTemplateOnce) {
    Prefs::UseMemoryBackend();
    SaveData::SetCurrentLevel(4);
    World world;
    world.BeginActivationBatch();
    GameObject* root = world.CreateGameObject("Templates");
    // The templates stay inactive under this root, while the copy becomes active because it is
    // parented to the manager.
    root->SetActive(false);
    auto* lm = world.CreateGameObject("LevelManager")->AddComponent<LevelManager>();
    lm->repeatIndex = 1;
    for (int i = 0; i < 3; ++i) {
        GameObject* t = world.CreateGameObject("Level" + std::to_string(i), root->transform());
        lm->allLevels.push_back(t->AddComponent<Level>());
    }
    world.EndActivationBatch();
    lm->Create();
    lm->Create();
    ASSERT_NE(lm->loadedLevel(), nullptr);
    EXPECT_EQ(lm->LevelIndex(), 2);  // 1 + (4 - 3) % 2
    EXPECT_EQ(lm->loadedLevel()->gameObject()->name(), "Level2");
    EXPECT_EQ(lm->transform()->childCount(), 1);
    EXPECT_TRUE(lm->loadedLevel()->gameObject()->activeInHierarchy());
    EXPECT_STREQ(ToString(GameStates::MainMenu), "MainMenu");
}
