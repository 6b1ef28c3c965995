// The balance a player can feel without a bot: on the second level, with the tutorial over, a
// player who only calls the waves and never fights loses the level.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "game/session/GameManager.h"

namespace {

struct BalanceE2E : e2e::Fixture {};

}  // namespace

TEST_F(BalanceE2E, AnIdlePlayerWhoOnlyCallsTheWavesLosesTheSecondLevel) {
    std::string script = R"([{"at": 4.5, "tap": "StartButton"})";
    for (int i = 0; i < 30; ++i) {
        script += ",{\"at\": " + std::to_string(6 + 4 * i) + ", \"tap\": \"WaveButton\"}";
    }
    script += "]";
    app::RunOptions o = OptionsPastTutorial(150.0, script);
    o.prefs.push_back({"CurrentLevel", "1"});
    double lostAt = -1;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        if (lostAt < 0 && GameManager::CurrentState() == GameStates::GameOver) lostAt = e2e::Now();
        return lostAt < 0;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_GT(lostAt, 0.0) << "an idle player held the second level for 150 s";
    EXPECT_LT(lostAt, 120.0);
}
