// The attract mode, headless: the menu left alone for 30 s starts a bot demo on a store in
// memory; a touch of the person ends it, the menu comes back and the player's save is as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/AttractMode.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"

namespace fs = std::filesystem;

TEST(AttractMode, TheIdleMenuPlaysADemoAndATouchBringsThePlayersSaveBack) {
    const fs::path dir = fs::temp_directory_path() / "lastwall-attract-mode";
    fs::remove_all(dir);
    fs::create_directories(dir);
    app::RunOptions o;
    o.headless = true;
    o.seconds = 60.0;
    o.dataDir = dir.string();
    o.prefs = {{"CoinAmount", "123"}, {"PlayerSpeedLevel", "2"}};

    std::unique_ptr<app::AttractMode> attract;
    std::vector<engine::PrefEntry> saveBefore;
    double demoAt = -1, menuAgainAt = -1;
    bool demoInMemory = false, demoPlayed = false;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        const double now = engine::Time::frameCount() / 60.0;
        if (!attract) {
            saveBefore = engine::Prefs::AllEntries();
            attract = std::make_unique<app::AttractMode>(app::EngineScriptInput(world),
                                                         bot::BotSettings{});
        }
        attract->Tick(now);
        if (attract->IsPlaying() && demoAt < 0) {
            demoAt = now;
            demoInMemory = std::strcmp(engine::Prefs::BackendName(), "memory") == 0;
        }
        if (attract->IsPlaying() && GameManager::CurrentState() == GameStates::Gameplay)
            demoPlayed = true;
        // Ten seconds into the demo the person touches the screen.
        if (demoAt > 0 && now >= demoAt + 10.0 && now < demoAt + 10.0 + 1.5 / 60.0) {
            engine::Input::Instance()->InjectTouch(0, engine::TouchPhase::Began, 500.f, 900.f);
            engine::Input::Instance()->InjectTouch(0, engine::TouchPhase::Ended, 500.f, 900.f);
        }
        if (demoAt > 0 && !attract->IsPlaying() && menuAgainAt < 0 &&
            GameManager::CurrentState() == GameStates::MainMenu) {
            menuAgainAt = now;
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    // The menu comes up about 4 s in; the demo starts 30 s later.
    ASSERT_GT(demoAt, 30.0);
    EXPECT_LT(demoAt, 40.0);
    EXPECT_TRUE(demoInMemory);
    EXPECT_TRUE(demoPlayed) << "the demo never got into play";
    ASSERT_GT(menuAgainAt, demoAt + 10.0) << "the touch did not end the demo";
    EXPECT_STREQ(engine::Prefs::BackendName(), "sqlite");
    // What the player had saved, and nothing else, is in the store again.
    const std::vector<engine::PrefEntry> saveAfter = engine::Prefs::AllEntries();
    attract.reset();
    ASSERT_EQ(saveAfter.size(), saveBefore.size());
    for (std::size_t i = 0; i < saveBefore.size(); ++i) {
        EXPECT_EQ(saveAfter[i].key, saveBefore[i].key);
        EXPECT_EQ(saveAfter[i].value, saveBefore[i].value) << saveBefore[i].key;
    }
    engine::Prefs::UseMemoryBackend();
    fs::remove_all(dir);
}
