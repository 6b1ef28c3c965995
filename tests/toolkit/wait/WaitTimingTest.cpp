// Single waits: when the end callback runs, repeats, steps and time scale.
#include <string>
#include <vector>

#include "WaitFixture.h"
#include "engine/core/Log.h"

namespace {

TEST_F(WaitTest, HalfSecondAtSixtyFramesEndsOnTick30Or31Once) {
    std::vector<int> endTicks;
    Wait::JustWait(0.5f).OnComplete([&] { endTicks.push_back(tick); });
    Frames(40, k60);  // tick counts the frame being run, from 0
    ASSERT_EQ(endTicks.size(), 1u);
    const int nth = endTicks[0] + 1;  // 1-based: the n-th tick after creation
    EXPECT_TRUE(nth == 30 || nth == 31) << nth;
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, EveryTickBeforeTheEndPlaysAndUpdatesTheEndingTickDoesNot) {
    std::vector<std::string> events;
    KorvelWait::CreateWait(3 * k64,
                           [&](float left) { events.push_back("u" + std::to_string(left * 64)); })
        .OnPlay([&] { events.push_back("p"); })
        .OnStart([&] { events.push_back("s"); })
        .OnComplete([&] { events.push_back("e"); });
    Frames(5, k64);
    EXPECT_EQ(events, (std::vector<std::string>{"s", "p", "u2.000000", "p", "u1.000000", "e"}));
}

TEST_F(WaitTest, RepeatThreeRunsThreeTimesEachFromTheFullDuration) {
    std::vector<int> endTicks;
    Wait::JustWait(1.f).SetRepeat(3).OnComplete([&] { endTicks.push_back(tick + 1); });
    Frames(20, 0.3f);  // 0.3, 0.6, 0.9, 1.2: ends on tick 4 with 0.2 s over
    // Dropping the overshoot, every run takes four ticks; carrying it would end run 2 on 7.
    EXPECT_EQ(endTicks, (std::vector<int>{4, 8, 12}));
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, RepeatForeverRunsUntilKilled) {
    int ends = 0;
    Wait* w = &Wait::JustWait(0.f).SetRepeat(-1).OnComplete([&] { ++ends; });
    Frames(100, k60);
    EXPECT_EQ(ends, 100);
    KorvelWait::Kill(w);
    Frames(3, k60);
    EXPECT_EQ(ends, 100);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, RepeatZeroIsASingleRunNotForever) {
    int ends = 0;
    Wait::JustWait(0.f).SetRepeat(0).OnComplete([&] { ++ends; });
    Frames(5, k60);
    EXPECT_EQ(ends, 1);
}

TEST_F(WaitTest, FourStepsOverThreeSecondsFireAtZeroOneTwoAndOnTheEndingTick) {
    std::vector<std::string> events;
    Wait::JustWait(3.f, 4)
        .OnStepPlay([&] { events.push_back("step@" + std::to_string(tick + 1)); })
        .OnComplete([&] { events.push_back("end@" + std::to_string(tick + 1)); });
    Frames(200, k64);  // 64 ticks a second
    EXPECT_EQ(events,
              (std::vector<std::string>{"step@1", "step@64", "step@128", "step@192", "end@192"}));
}

TEST_F(WaitTest, LateStepsCatchUpOnePerTickAndTheRestAreLostAtTheEnd) {
    int steps = 0;
    std::vector<int> stepsAtEnd;
    Wait::JustWait(3.f, 4).SetRepeat(2).OnStepPlay([&] { ++steps; }).OnComplete([&] {
        stepsAtEnd.push_back(steps);
    });
    Frames(4, 1.5f);                                  // two ticks per run, while four steps are due
    EXPECT_EQ(stepsAtEnd, (std::vector<int>{2, 4}));  // the repeat starts from step 0 again
}

TEST_F(WaitTest, StepsCloserThanAFrameFireInBursts) {
    // 9 steps over 1/16 s: 1/128 s apart, so about a frame's worth (4) per burst.
    std::vector<int> perTick;
    int steps = 0;
    int endTick = -1;
    Wait::JustWait(4 * k64, 9).OnStepPlay([&] { ++steps; }).OnComplete([&] { endTick = tick + 1; });
    for (int i = 0; i < 5; ++i) {
        const int before = steps;
        Frame(k64);
        perTick.push_back(steps - before);
    }
    EXPECT_EQ(perTick, (std::vector<int>{4, 4, 0, 1, 0}));  // capped at the step count
    EXPECT_EQ(endTick, 4);
}

TEST_F(WaitTest, StepsNeedAStepCount) {
    engine::LogCapture capture;
    int steps = 0;
    Wait& w = Wait::JustWait(0.1f).OnStepPlay([&] { ++steps; });
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "step sayısı belirlenmeli"), 1);
    EXPECT_FALSE(w.IsUseStep);
    Wait& one = Wait::JustWait(0.1f, 1);  // no spacing can be made from a single step
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "at least 2"), 1);
    one.OnStepPlay([&] { ++steps; });
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "step sayısı belirlenmeli"), 2);
    int ends = 0;
    w.OnComplete([&] { ++ends; });
    one.OnComplete([&] { ++ends; });
    Frames(10, k60);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(ends, 2);  // both still run, without steps
}

TEST_F(WaitTest, TimeScaleZeroStopsScaledWaitsButNotRealTimeOnes) {
    int ends = 0;
    int starts = 0;
    Wait::JustWait(6 * k64).OnStart([&] { ++starts; }).OnComplete([&] { ++ends; });
    for (int i = 0; i < 30; ++i) Frame(k64, 0.f);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(starts, 30);  // the start callback runs while no time has been counted
    EXPECT_FLOAT_EQ(KorvelWait::ActiveWaits()[0]->DurationLeft, 6 * k64);

    KorvelWait::UseTimeScale(false);
    for (int i = 0; i < 5; ++i) Frame(k64, 0.f);
    EXPECT_EQ(ends, 0);
    Frame(k64, 0.f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 31);  // once more, on the first tick that counted
}

TEST_F(WaitTest, FixedStepWaitsTickOnlyInThePhysicsPass) {
    int fixedEnds = 0;
    int frameEnds = 0;
    Wait::JustWait(0.1f).RunOnFixedUpdate().OnComplete([&] { ++fixedEnds; });
    Wait::JustWait(0.1f).OnComplete([&] { ++frameEnds; });
    Frames(20, k60);
    EXPECT_EQ(fixedEnds, 0);
    EXPECT_EQ(frameEnds, 1);
    for (int i = 0; i < 4; ++i) PhysicsStep(0.02f);
    EXPECT_EQ(fixedEnds, 0);
    PhysicsStep(0.02f);  // 5 x 0.02 = 0.1 s
    PhysicsStep(0.02f);
    EXPECT_EQ(fixedEnds, 1);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, PausedWaitKeepsItsRemainingTime) {
    int ends = 0;
    Wait& w = Wait::JustWait(10 * k64).OnComplete([&] { ++ends; });
    Frames(4, k64);
    w.Pause();
    Frames(100, k64);
    EXPECT_FLOAT_EQ(w.DurationLeft, 6 * k64);
    w.Play();
    Frames(5, k64);
    EXPECT_EQ(ends, 0);
    Frame(k64);
    EXPECT_EQ(ends, 1);
}

}  // namespace
