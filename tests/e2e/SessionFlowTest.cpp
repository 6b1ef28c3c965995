// The start-up and session flow, end to end through the headless runner: the real scenes,
// real input (script steps), frames of 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/session/GameManager.h"
#include "toolkit/wait/KorvelWait.h"

namespace fs = std::filesystem;

namespace {

// Also records the game states the session passes through.
struct E2E : e2e::Fixture {
    // State names in the order the changes arrive, one entry per event. The tests compare the
    // whole list, so a missing, extra or repeated change fails them.
    std::vector<std::string> states;
    engine::Subscription sub;

    // Subscribes before the test body calls RunHeadless, so the session's first change is recorded
    // too.
    void SetUp() override {
        e2e::Fixture::SetUp();
        sub = GameManager::OnGameStateChange.Subscribe(
            [this](GameStates s) { states.push_back(ToString(s)); });
    }
    // The handler captures this fixture while the event is reached statically, so the subscription
    // is dropped before the fixture goes; a later change would otherwise write into a dead vector.
    void TearDown() override {
        sub.Reset();
        e2e::Fixture::TearDown();
    }
};

bool SceneOpen(const char* name) {
    return engine::SceneManager::GetSceneByName(name) != nullptr;
}

}  // namespace

TEST_F(E2E, StartUpGoesFromTheLogoToTheMainMenuOnItsOwn) {
    app::RunnerHooks hooks = app::GameHooks();
    double logoGoneAt = -1, menuAt = -1;
    bool permanentAndBootstrap = false;
    hooks.afterFrame = [&](engine::World&) {
        const double t = e2e::Now();
        // -1 means "not seen yet", so each time is latched on the first frame that meets its
        // condition and later frames leave it alone.
        if (logoGoneAt < 0 && !SceneOpen("Logo")) logoGoneAt = t;
        if (menuAt < 0 && GameManager::CurrentState() == GameStates::MainMenu) {
            menuAt = t;
            // Read on the very frame the menu state first shows, so a scene that opens only later
            // does not count.
            permanentAndBootstrap =
                SceneOpen("Bootstrap") && SceneOpen("Permanent") && SceneOpen("GameScene");
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(Options(6.0), hooks, out, err), 0) << err.str();
    // Clip (2 s) + final logo (1.5 s) + fade (0.12 s), then the game scene a frame later.
    EXPECT_GT(logoGoneAt, 3.5);
    // 2 + 1.5 + 0.12 = 3.62 s, which leaves the window some frames of slack on both sides.
    EXPECT_LT(logoGoneAt, 4.0);
    EXPECT_GT(menuAt, logoGoneAt);
    // 0.2 s is 12 frames of 1/60 s.
    EXPECT_LT(menuAt, logoGoneAt + 0.2);
    EXPECT_TRUE(permanentAndBootstrap);
    EXPECT_EQ(states, (std::vector<std::string>{"MainMenu"}));
}

TEST_F(E2E, ATouchDuringTheLogoSkipsIt) {
    app::RunnerHooks hooks = app::GameHooks();
    double logoGoneAt = -1;
    hooks.afterFrame = [&](engine::World&) {
        if (logoGoneAt < 0 && !SceneOpen("Logo")) logoGoneAt = e2e::Now();
        return true;
    };
    std::ostringstream out, err;
    auto o = Options(2.0, R"([{"at": 0.5, "touch": "down", "x": 100, "y": 100},
                              {"at": 0.6, "touch": "up", "x": 100, "y": 100}])");
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    EXPECT_GT(logoGoneAt, 0.5);
    // The finger lifts at 0.6 s, so the logo has to go on the press and not on the release. A logo
    // that never went leaves -1 and fails the check above.
    EXPECT_LT(logoGoneAt, 0.6);
    EXPECT_EQ(states, (std::vector<std::string>{"MainMenu"}));
}

TEST_F(E2E, StartButtonEntersGameplayAndReportsTheLevelStart) {
    app::RunnerHooks hooks = app::GameHooks();
    std::ostringstream out, err;
    auto o = Options(5.0, R"([{"at": 4.5, "tap": "StartButton"}])");
    o.events = true;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    EXPECT_EQ(states, (std::vector<std::string>{"MainMenu", "Gameplay"}));
    const std::string lines = out.str();
    EXPECT_NE(lines.find(R"("event":"OnGameStateChange","state":"Gameplay")"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find(R"("event":"level_start")"), std::string::npos) << lines;
    EXPECT_NE(lines.find(R"("level_number":1)"), std::string::npos) << lines;
    // The opposite of the finds above: npos is wanted here, meaning no error was logged during the
    // run.
    EXPECT_EQ(lines.find(R"("event":"log","level":"error")"), std::string::npos) << lines;
}

TEST_F(E2E, GameOverThenTapToContinueReloadsBehindTheCoverWithNoOldCallbacks) {
    app::RunnerHooks hooks = app::GameHooks();
    int oldCallbacks = 0;
    bool armed = false;
    uint64_t firstManager = 0;
    int managersSeen = 0;
    uint64_t lastManager = 0;
    double coverUpAt = -1, reloadAt = -1;
    hooks.afterFrame = [&](engine::World& world) {
        const double t = e2e::Now();
        GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
        // A new instance ID means the manager was rebuilt. The first one differs from the initial
        // 0 and counts as 1; only one that appears after the game over sets the reload time.
        if (gm && gm->GetInstanceID() != lastManager) {
            lastManager = gm->GetInstanceID();
            ++managersSeen;
            if (armed && reloadAt < 0) reloadAt = t;
        }
        // The state lasts for many frames; the flag makes the callbacks below get planted once.
        if (GameManager::CurrentState() == GameStates::GameOver && !armed) {
            armed = true;
            firstManager = gm->GetInstanceID();
            // Things of the old session still pending when the player taps to continue.
            Wait::JustWait(1.5f).OnComplete([&] { ++oldCallbacks; });
            engine::GameObject* probe = world.CreateGameObject("Probe");
            world.DontDestroyOnLoad(probe);  // survives the reload: only the kill stops it
            // Planted soon after 5.0 s, both 1.5 s timers would end near 6.5 s: after the tap at
            // 6.0 and well before the run stops at 9.0. One that outlived the reload would
            // therefore be counted.
            engine::Tween::MoveX(probe->transform(), 5.f, 1.5f).OnComplete([&] { ++oldCallbacks; });
        }
        // Waiting for the game over keeps the start-up cover from being taken for the reload's.
        if (engine::GameObject* cover = world.Find("LoadingBlackout");
            cover && armed && coverUpAt < 0) {
            if (auto* g = cover->GetComponent<engine::CanvasGroup>(); g && g->alpha() > 0.99f)
                coverUpAt = t;
        }
        return true;
    };
    std::ostringstream out, err;
    auto o = Options(9.0, R"([{"at": 4.5, "tap": "StartButton"},
                              {"at": 5.0, "key": "O"},
                              {"at": 6.0, "tap": "TapToContinue"}])");
    o.dev = true;  // the O key
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    EXPECT_TRUE(armed);
    EXPECT_EQ(managersSeen, 2);  // the game scene was built again
    EXPECT_NE(lastManager, firstManager);
    EXPECT_GT(coverUpAt, 6.0);       // the cover came up after the tap...
    // Both times are whole-frame stamps, so equal values, the cover full and the new manager seen
    // on one frame, pass.
    EXPECT_GE(reloadAt, coverUpAt);  // ...and the new scene only behind it
    EXPECT_EQ(oldCallbacks, 0);
    EXPECT_EQ(states, (std::vector<std::string>{"MainMenu", "Gameplay", "GameOver", "MainMenu"}));
}

TEST_F(E2E, ABadDataFileStopsStartUpWithExitCodeTwo) {
    fs::create_directories(dir / "data");
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the run reads it.
    std::ofstream(dir / "data" / "game_settings.json") << R"({"BonusCoinAmount": "five"})";
    setenv("LASTWALL_DATA", (dir / "data").c_str(), 1);
    std::ostringstream out, err;
    // The code is kept and checked later, so the environment variable is cleared first and does
    // not reach the tests that follow in this process.
    int rc = app::RunHeadless(Options(1.0), app::GameHooks(), out, err);
    unsetenv("LASTWALL_DATA");
    EXPECT_EQ(rc, 2);
    EXPECT_NE(err.str().find("game_settings.json: /BonusCoinAmount: expected a whole number"),
              std::string::npos)
        << err.str();
}
