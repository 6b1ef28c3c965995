// The start-up and session flow, end to end through the headless runner: the real scenes,
// real input (script steps), frames of 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/session/GameManager.h"
#include "toolkit/wait/KorvelWait.h"

namespace fs = std::filesystem;

namespace {

struct E2E : ::testing::Test {
    fs::path dir;
    std::vector<std::string> states;
    engine::Subscription sub;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              (std::string("lastwall-e2e-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        sub = GameManager::OnGameStateChange.Subscribe(
            [this](GameStates s) { states.push_back(ToString(s)); });
    }
    void TearDown() override {
        sub.Reset();
        engine::Prefs::UseMemoryBackend();
        fs::remove_all(dir);
    }
    app::RunOptions Options(double seconds, const std::string& script = {}) {
        app::RunOptions o;
        o.headless = true;
        o.seconds = seconds;
        o.dataDir = dir.string();
        if (!script.empty()) {
            std::ofstream(dir / "script.json") << script;
            o.scriptPath = (dir / "script.json").string();
        }
        return o;
    }
};

bool SceneOpen(const char* name) { return engine::SceneManager::GetSceneByName(name) != nullptr; }

}  // namespace

TEST_F(E2E, StartUpGoesFromTheLogoToTheMainMenuOnItsOwn) {
    app::RunnerHooks hooks = app::GameHooks();
    double logoGoneAt = -1, menuAt = -1;
    bool permanentAndBootstrap = false;
    hooks.afterFrame = [&](engine::World&) {
        double t = engine::Time::frameCount() / 60.0;
        if (logoGoneAt < 0 && !SceneOpen("Logo")) logoGoneAt = t;
        if (menuAt < 0 && GameManager::CurrentState() == GameStates::MainMenu) {
            menuAt = t;
            permanentAndBootstrap = SceneOpen("Bootstrap") && SceneOpen("Permanent") && SceneOpen("GameScene");
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(Options(6.0), hooks, out, err), 0) << err.str();
    // Clip (2 s) + final logo (1.5 s) + fade (0.12 s), then the game scene a frame later.
    EXPECT_GT(logoGoneAt, 3.5);
    EXPECT_LT(logoGoneAt, 4.0);
    EXPECT_GT(menuAt, logoGoneAt);
    EXPECT_LT(menuAt, logoGoneAt + 0.2);
    EXPECT_TRUE(permanentAndBootstrap);
    EXPECT_EQ(states, (std::vector<std::string>{"MainMenu"}));
}

TEST_F(E2E, ATouchDuringTheLogoSkipsIt) {
    app::RunnerHooks hooks = app::GameHooks();
    double logoGoneAt = -1;
    hooks.afterFrame = [&](engine::World&) {
        if (logoGoneAt < 0 && !SceneOpen("Logo")) logoGoneAt = engine::Time::frameCount() / 60.0;
        return true;
    };
    std::ostringstream out, err;
    auto o = Options(2.0, R"([{"at": 0.5, "touch": "down", "x": 100, "y": 100},
                              {"at": 0.6, "touch": "up", "x": 100, "y": 100}])");
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    EXPECT_GT(logoGoneAt, 0.5);
    EXPECT_LT(logoGoneAt, 0.6);
    EXPECT_EQ(states, (std::vector<std::string>{"MainMenu"}));
}

TEST_F(E2E, GameOverThenReloadRunsNoCallbackOfTheOldScene) {
    app::RunnerHooks hooks = app::GameHooks();
    int oldCallbacks = 0;
    bool armed = false, reloaded = false;
    uint64_t firstManager = 0, secondManager = 0;
    hooks.afterFrame = [&](engine::World& world) {
        GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
        if (GameManager::CurrentState() == GameStates::GameOver && !armed) {
            armed = true;
            firstManager = gm->GetInstanceID();
            // Things of the old session still pending when the player taps to continue.
            Wait::JustWait(0.5f).OnComplete([&] { ++oldCallbacks; });
            engine::GameObject* probe = world.CreateGameObject("Probe", gm->gameObject()->scene());
            engine::Tween::MoveX(probe->transform(), 5.f, 0.5f).OnComplete([&] { ++oldCallbacks; });
            GameManager::ReloadLevel();
        }
        if (armed && !reloaded && gm && gm->GetInstanceID() != firstManager) {
            reloaded = true;
            secondManager = gm->GetInstanceID();
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(Options(8.0, R"([{"at": 5.0, "key": "O"}])"), hooks, out, err), 0)
        << err.str();
    EXPECT_TRUE(armed);
    EXPECT_TRUE(reloaded);
    EXPECT_NE(secondManager, 0u);
    EXPECT_EQ(oldCallbacks, 0);
    EXPECT_EQ(states, (std::vector<std::string>{"MainMenu", "GameOver", "MainMenu"}));
}
