// The helpers a player buys (carriers, the helper turret's shooter) belong to the level they
// were bought in: when the game scene is replaced, after a lost level as after a won one, none
// of them lives on in the scene that stays loaded. A carrier that did kept walking in the next
// level with its old factory gone and logged "CharacterHandler: carrier CarrierTemplate has no
// factory stop point to walk to" (seen in bot runs after a lost level), and every one of them
// kept its memory for the rest of the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "characters/CharacterHandler.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"

namespace fs = std::filesystem;

TEST(HelpersLeaveWithTheLevel, NoHelperOutlivesItsGameSceneAfterALossOrAWin) {
    PlayDriver driver;
    std::vector<std::string> errors;
    std::vector<std::string> strays;  // helpers seen outside the game scene
    int helpersSeen = 0;
    const int sink = engine::AddLogSink([&errors](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error && e.text != "Spawn points overflow!!" &&
            e.text != "Ödendi" && errors.size() < 20) {
            errors.push_back(e.text);
        }
    });
    bool lostOnce = false;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        driver.Frame(world);
        if (!GameManager::HasInstance() || GameManager::CurrentState() != GameStates::Gameplay) {
            return driver.levelsWon < 2;
        }
        const engine::Scene* game = GameManager::Instance()->gameObject()->scene();
        for (CharacterHandler* c : world.FindObjectsOfType<CharacterHandler>(true)) {
            if (c->CharacterType() == CharacterType::Player || !c->gameObject()->activeSelf()) {
                continue;  // the player, and the sleeping templates
            }
            ++helpersSeen;
            if (c->gameObject()->scene() != game && strays.size() < 10) {
                strays.push_back(c->gameObject()->name() + " in scene '" +
                                 c->gameObject()->scene()->name() + "' during level attempt " +
                                 std::to_string(driver.levelsWon + driver.levelsLost + 1));
            }
        }
        // The first attempt ends lost once both helpers are working, as when the last wall falls.
        if (!lostOnce && driver.purchases >= 2) {
            lostOnce = true;
            GameManager::GameOver();
        }
        return driver.levelsWon < 2;
    };
    std::string err;
    ASSERT_EQ(PlayInFreshDataFolder("helpers", 400.0, hooks, err), 0) << err;
    engine::RemoveLogSink(sink);

    EXPECT_EQ(driver.levelsLost, 1);
    EXPECT_EQ(driver.levelsWon, 2);
    EXPECT_GE(driver.purchases, 4) << "helpers were bought again after the loss";
    EXPECT_GT(helpersSeen, 0);
    EXPECT_TRUE(strays.empty()) << strays.size()
                                << " sightings, the first: " << (strays.empty() ? "" : strays[0]);
    EXPECT_TRUE(errors.empty()) << errors.size()
                                << " error lines, the first: " << (errors.empty() ? "" : errors[0]);
}
