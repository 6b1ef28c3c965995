/*
 * Checks what a play session reports to analytics: the events, their parameters, and the stored
 * start count and level timer that feed them. A test sets any stored state, builds the scene,
 * steps its frames and drives GameManager as play would, then reads the events back from the
 * world's AnalyticsSink. The start count lives in Prefs, so it outlasts a session; a level start
 * raises it and a level finish repeats it. The last tests follow the app's activation events and
 * the hook through which the session reaches the analytics object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/analytics/AnalyticsSink.h"
#include "engine/analytics/AppMetricaHandler.h"
#include "engine/core/Log.h"
#include "game/session/SaveData.h"
#include "game/session/TimeManager.h"
#include "support/ServicesFixture.h"

using namespace engine;

namespace {

// The sink collects events for more than one service, so they are filtered here, in the order
// recorded. The result is a copy: events sent later need another call.
std::vector<AnalyticsEvent> AppMetricaEvents(World& world) {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : world.Service<AnalyticsSink>().events()) {
        if (e.service == AppMetricaHandler::kService) out.push_back(e);
    }
    return out;
}

}  // namespace

TEST_F(ServicesTest, FirstLevelStartOnAFreshInstall) {
    BuildGame();
    world.StepFrames(3);
    GameManager::GameStarted();  // through the session's level report
    auto events = AppMetricaEvents(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_start");
    // Names, values and their order.
    EXPECT_EQ(events[0].params.dump(),
              R"({"level_number":1,"level_name":"01_tutorial","level_count":1,)"
              R"("level_diff":"easy","level_loop":1,"level_random":false,)"
              R"("level_type":"01_tutorial","game_mode":"regular"})");
    // The -1 default tells a count that was never stored from a stored one.
    EXPECT_EQ(Prefs::GetInt("appMetrica_levelCount", -1), 1);
    EXPECT_EQ(world.Service<AppMetricaHandler>().buffersSent(), 1);

    // The same event, read back from the data folder's file.
    auto path = world.Service<AnalyticsSink>().filePath();
    // The path is dereferenced next, so a missing one must end the test here; the emptiness check
    // below guards back() in the same way.
    ASSERT_TRUE(path);
    auto fromFile = AnalyticsSink::ReadFile(*path);
    ASSERT_FALSE(fromFile.empty());
    EXPECT_EQ(fromFile.back().name, "level_start");
    EXPECT_EQ(fromFile.back().params, events[0].params);
}

TEST_F(ServicesTest, WinAfterPlayReportsWholeSecondsAndTheStartsCount) {
    // Stored before the scene is built. One start turns 6 into 7, and the finish reports 7 again
    // without raising it.
    Prefs::SetInt("appMetrica_levelCount", 6);
    SaveData::SetCurrentLevel(11);  // level number 12; its template is the only one, index 0
    BuildGame();
    world.StepFrames(3);
    GameManager::GameStarted();
    // 75.9 s must come out as 75: the fraction is cut, not rounded.
    world.StepSeconds(75.9f);
    GameManager::LevelCompleted();
    auto events = AppMetricaEvents(world);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].params["level_count"], 7);
    EXPECT_EQ(events[1].name, "level_finish");
    EXPECT_EQ(events[1].params.dump(),
              R"({"level_number":12,"level_name":"12_level","level_count":7,)"
              R"("level_diff":"normal","level_loop":1,"level_random":false,)"
              R"("level_type":"12_level","game_mode":"regular","result":"win","time":75,)"
              R"("progress":100})");
    EXPECT_EQ(Prefs::GetInt("appMetrica_levelCount", -1), 7);
}

TEST_F(ServicesTest, RetryAfterALossCountsAnotherStart) {
    BuildGame();
    world.StepFrames(3);
    GameManager::GameStarted();
    world.StepSeconds(3.5f);
    GameManager::GameOver();
    GameManager::GameStarted();  // the reload's new session, same level
    auto events = AppMetricaEvents(world);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].name, "level_finish");
    EXPECT_EQ(events[1].params["result"], "lose");
    EXPECT_EQ(events[1].params["time"], 3);
    EXPECT_EQ(events[1].params["progress"], 100);
    // The finish carries the count of the start it belongs to, 1; the second start then raises it
    // to 2.
    EXPECT_EQ(events[1].params["level_count"], 1);
    EXPECT_EQ(events[2].name, "level_start");
    EXPECT_EQ(events[2].params["level_number"], 1);
    EXPECT_EQ(events[2].params["level_count"], 2);
    // No frame has run since the second start, so exactly 0 shows that the start itself cleared
    // the 3.5 s of the lost try.
    EXPECT_FLOAT_EQ(analytics->timer, 0.f);
}

TEST_F(ServicesTest, PausedGameDoesNotCountTowardsTheLevelTime) {
    BuildGame();
    world.StepFrames(3);
    GameManager::GameStarted();
    world.StepSeconds(2.f);
    TimeManager::PauseGame();
    world.StepSeconds(30.f);
    TimeManager::ResumeGame();
    world.StepSeconds(1.f);
    // Of the 33 s stepped, only the 2 s before the pause and the 1 s after it count. The tolerance
    // leaves room for time being added up in whole frames.
    EXPECT_NEAR(analytics->timer, 3.f, 0.05f);
}

TEST_F(ServicesTest, LevelNamesAndTheLogLines) {
    struct Case {
        int number;
        const char* name;
    };
    // Numbers are padded to two digits, so 2 gives "02" while 100 keeps its three. Level 1 has a
    // name of its own and is not "01_level".
    for (const Case c : {Case{1, "01_tutorial"}, Case{2, "02_level"}, Case{12, "12_level"},
                         Case{100, "100_level"}}) {
        EXPECT_EQ(KorvelAnalytics::LevelName(c.number), c.name);
    }
    BuildGame();
    world.StepFrames(1);
    LogCapture log;
    KorvelAnalytics::LevelFailEvent(4);
    EXPECT_TRUE(log.Contains("LevelEvent_AppMetrica: LevelFailed Level: 4"));
    EXPECT_TRUE(log.Contains("LevelEvent_Facebook: LevelFailed Level: 4"));
    // The Send operations have no handlers: nothing is reported.
    KorvelAnalytics::SendEvent("shop_open", 4);
    KorvelAnalytics::SendUpgradeEvent("GunPower", 3);
    // The one event comes from LevelFailEvent above; the two Send calls added none.
    EXPECT_EQ(AppMetricaEvents(world).size(), 1u);
}

TEST_F(ServicesTest, FacebookActivationAtStartAndOnReturnFromBackground) {
    BuildPermanent();
    world.StepFrames(1);
    // Counts afresh on each call, so the same lambda serves before and after each change of state.
    auto activations = [&] {
        int n = 0;
        for (const AnalyticsEvent& e : world.Service<AnalyticsSink>().events()) {
            n += e.name == "activate_app" ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(activations(), 1);
    // Through the platform's hook, as the window's focus and minimising call it.
    world.SetApplicationPaused(true);
    // Going to the background sends nothing, so the count is still the 1 from start-up; the second
    // comes only with the return.
    EXPECT_EQ(activations(), 1);
    world.SetApplicationPaused(true);  // no change, no call
    world.SetApplicationPaused(false);
    EXPECT_EQ(activations(), 2);
    world.SetApplicationPaused(false);
    EXPECT_EQ(activations(), 2);
}

TEST_F(ServicesTest, ReportHookLivesWithTheAnalyticsObject) {
    BuildPermanent();
    world.StepFrames(1);
    EXPECT_TRUE(static_cast<bool>(SessionHooks::reportLevel));
    // A second analytics object is a duplicate: it must not take the hook away when it goes.
    world.BeginActivationBatch();
    auto* dup = world.CreateGameObject("Dup", permanent)->AddComponent<KorvelAnalytics>();
    world.EndActivationBatch();
    world.Destroy(dup->gameObject());
    world.StepFrames(1);
    EXPECT_TRUE(static_cast<bool>(SessionHooks::reportLevel));
    world.Destroy(analytics->gameObject());
    world.StepFrames(1);
    // The hook belongs to the object that set it: it outlives the duplicate and goes with the
    // first one. Left behind, it would call into a destroyed object.
    EXPECT_FALSE(static_cast<bool>(SessionHooks::reportLevel));
}
