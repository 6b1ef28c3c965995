// The scheduler as a whole: singular ids, killing, callbacks during a pass, reuse of
// finished waits, the pool warning and the first-need hook.
#include <string>
#include <vector>

#include "WaitFixture.h"
#include "engine/core/Log.h"

namespace {

TEST_F(WaitTest, SecondSingularWaitNeverRunsWhileTheFirstLives) {
    std::vector<std::string> events;
    Wait::JustWait(0.1f).MakeSingular(7).OnComplete([&] { events.push_back("first"); });
    // The start callback is registered before the id is asked for, so the refusal must also
    // silence callbacks that are already set. At 0.05 s this wait would otherwise finish ahead of
    // the first.
    Wait& second = Wait::JustWait(0.05f).OnStart([&] { events.push_back("second"); });
    second.MakeSingular(7).OnComplete([&] { events.push_back("second"); });
    EXPECT_TRUE(second.IsCanceled);
    Frames(10, k60);
    EXPECT_EQ(events, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(KorvelWait::SingularIDS().empty());

    // The first wait has ended and released 7, so the same id is accepted again.
    Wait::JustWait(0.f).MakeSingular(7).OnComplete([&] { events.push_back("third"); });
    Frame(k60);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "third"}));
}

TEST_F(WaitTest, SingularIdStillHeldInItsOwnEndCallback) {
    // The id is given back after the end callback, so a same-id wait made there is refused.
    int againRuns = 0;
    Wait::JustWait(0.f).MakeSingular(7).OnComplete(
        [&] { Wait::JustWait(0.f).MakeSingular(7).OnComplete([&] { ++againRuns; }); });
    // The first frame ends the outer wait and refuses the inner one; the other two would run the
    // inner one had it been accepted.
    Frames(3, k60);
    EXPECT_EQ(againRuns, 0);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, SingularIdTakenOverLaterInThePassStaysHeld) {
    // The first wait gives its id back when it finishes; its removal at the end of the
    // pass must not give back the id that a later wait's callback has taken since.
    int fourthRuns = 0;
    Wait* third = nullptr;
    Wait::JustWait(0.f).MakeSingular(7);
    Wait::JustWait(0.f).OnComplete([&] { third = &Wait::JustWait(1.f).MakeSingular(7); });
    Frame(k60);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsSingular);
    EXPECT_FALSE(third->IsCanceled);
    EXPECT_EQ(KorvelWait::SingularIDS(), (std::vector<int>{7}));
    // Shows that 7 is really held and not just listed: the third wait lasts 1 s, so it is still
    // alive during these three frames and the fourth is refused.
    Wait::JustWait(0.f).MakeSingular(7).OnComplete([&] { ++fourthRuns; });
    Frames(3, k60);
    EXPECT_EQ(fourthRuns, 0);
}

TEST_F(WaitTest, KilledWaitRunsNoCallbackAndIsRemovedAtTheNextPass) {
    int calls = 0;
    Wait& w = KorvelWait::CreateWait(0.1f, [&](float) { ++calls; }).OnComplete([&] { ++calls; });
    Frame(k60);
    EXPECT_EQ(calls, 1);
    KorvelWait::Kill(&w);
    KorvelWait::Kill(nullptr);  // ignored
    // Kill only marks the wait. It stays in the active list until a pass removes it.
    EXPECT_EQ(KorvelWait::ActiveWaits().size(), 1u);
    Frames(10, k60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, KillAllLeavesNoEndCallbackToRun) {
    int calls = 0;
    // One wait of each kind: plain, endlessly repeating with steps, a sequence with its parts, and
    // one ticked by the physics pass.
    Wait::JustWait(0.2f).OnComplete([&] { ++calls; });
    Wait::JustWait(1.f, 3).OnStepPlay([&] { ++calls; }).SetRepeat(-1);
    KorvelWait::WaitSequence().Append(0.1f, [&] { ++calls; }).Append(0.1f, [&] { ++calls; }).Run();
    Wait::JustWait(0.3f).RunOnFixedUpdate().OnComplete([&] { ++calls; });
    Frame(k60);
    const int before = calls;  // the step wait's first step
    KorvelWait::KillAll();
    Frames(60, k60);
    // The fixed-update wait is ticked only by a physics pass, so the frames above could not show
    // whether it was still alive.
    PhysicsStep();
    EXPECT_EQ(calls, before);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());

    // After a reload new waits run as usual.
    Wait::JustWait(0.f).OnComplete([&] { ++calls; });
    Frame(k60);
    EXPECT_EQ(calls, before + 1);
}

TEST_F(WaitTest, KillAllBeforeAnyWaitDoesNotCreateTheScheduler) {
    KorvelWait::KillAll();
    EXPECT_FALSE(KorvelWait::Exists());
}

TEST_F(WaitTest, WaitCreatedByACallbackIsTickedInTheSamePass) {
    std::vector<std::string> events;
    Wait::JustWait(0.f).OnComplete([&] {
        events.push_back("outer");
        // Created while the pass is running, yet reached by that same pass, so a zero-length wait
        // made in a callback ends in the same frame.
        Wait::JustWait(0.f).OnComplete([&] { events.push_back("inner"); });
    });
    Frame(k60);
    EXPECT_EQ(events, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, CallbacksKillingWaitsEarlierLaterAndThemselves) {
    std::vector<std::string> events;
    // The durations make each kill matter. This wait needs two ticks and the killer strikes on the
    // first; the later one has zero length and would end in the first pass, but its turn comes
    // after the killer's.
    Wait* earlier = &Wait::JustWait(2 * k64).OnComplete([&] { events.push_back("earlier"); });
    Wait* self = nullptr;
    // The callback captures these pointers by reference, so it sees the values assigned further
    // down, before the first pass runs.
    Wait* later = nullptr;
    self = &KorvelWait::CreateWait(1.f, [&](float) {
                events.push_back("killer");
                KorvelWait::Kill(earlier);
                KorvelWait::Kill(later);
                KorvelWait::Kill(self);
            }).OnComplete([&] { events.push_back("killer end"); });
    later =
        &KorvelWait::CreateWait(0.f, [&](float) {}).OnComplete([&] { events.push_back("later"); });
    Frames(5, k64);
    EXPECT_EQ(events, (std::vector<std::string>{"killer"}));
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, StepCallbackKillingItsWaitEndsTheBurstAndTheRun) {
    int steps = 0;
    int ends = 0;
    Wait* w = nullptr;
    // Ten steps within one tick: all would burst on the ending tick.
    w = &Wait::JustWait(k64, 10)
             .OnStepPlay([&] {
                 // The kill has to take effect between two steps of one burst: steps 1 and 2 run,
                 // while steps 3 to 10 and the end callback do not.
                 if (++steps == 2) KorvelWait::Kill(w);
             })
             .OnComplete([&] { ++ends; });
    Frames(3, k64);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(ends, 0);
}

TEST_F(WaitTest, WaitKilledByItsOwnEndCallbackDoesNotRepeat) {
    int ends = 0;
    Wait* w = nullptr;
    // A repeat count of -1 goes on without end, so the kill made inside the end callback must be
    // noticed before the wait is started again.
    w = &Wait::JustWait(0.f).SetRepeat(-1).OnComplete([&] {
        ++ends;
        KorvelWait::Kill(w);
    });
    Frame(k60);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());  // finished in the same pass
    Frames(3, k60);
    EXPECT_EQ(ends, 1);
}

TEST_F(WaitTest, EndCallbackMayReplaceItselfOnARepeatingWait) {
    std::vector<int> ends;
    Wait& w = Wait::JustWait(0.f).SetRepeat(3);
    w.OnComplete([&] {
        ends.push_back(1);
        w.OnComplete([&] { ends.push_back(2); });
    });
    Frames(3, k60);
    // The wait ends once per frame. The first end runs the original callback, which swaps itself
    // out while it is executing, and the next two run the replacement.
    EXPECT_EQ(ends, (std::vector<int>{1, 2, 2}));
}

TEST_F(WaitTest, FinishedWaitIsReusedWithNothingLeftOver) {
    int oldCalls = 0;
    // Uses steps, play and start callbacks, an id and an end callback, so that anything surviving
    // into the reused wait shows up below.
    Wait* first = &Wait::JustWait(3 * k64, 3)
                       .OnStepPlay([&] { ++oldCalls; })
                       .OnPlay([&] { ++oldCalls; })
                       .OnStart([&] { ++oldCalls; })
                       .MakeSingular(3)
                       .OnComplete([&] { ++oldCalls; });
    Frames(4, k64);
    ASSERT_TRUE(KorvelWait::ActiveWaits().empty());
    ASSERT_EQ(KorvelWait::PoolOfWaits().size(), 1u);
    // Drops the calls made during the first life; a later count above zero can only come from a
    // leftover callback.
    oldCalls = 0;

    int ends = 0;
    Wait& second = Wait::JustWait(2 * k64).OnComplete([&] { ++ends; });
    EXPECT_EQ(&second, first);  // the same storage
    EXPECT_FALSE(second.IsUseStep || second.IsOnPlay || second.IsOnStart || second.IsSingular ||
                 second.IsRepeat || second.IsCanceled);
    EXPECT_EQ(second.StepCount, 0);
    EXPECT_FLOAT_EQ(second.DurationLeft, 2 * k64);
    EXPECT_TRUE(KorvelWait::SingularIDS().empty());
    Frames(3, k64);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(WaitTest, PoolHoldingExactly512LogsOnEveryPass) {
    engine::LogCapture capture;
    for (int i = 0; i < 512; ++i) Wait::JustWait(0.f);
    Frame(k60);  // all finish and are kept for reuse
    EXPECT_EQ(KorvelWait::PoolOfWaits().size(), 512u);
    // Still zero, because the pool reaches 512 only through the waits this pass finishes. The next
    // frame pass and the physics pass each find 512 and log once, giving 2.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Pooled Wait 512'yi aştı!!!!!!"), 0);
    Frame(k60);
    PhysicsStep();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Pooled Wait 512'yi aştı!!!!!!"), 2);
    EXPECT_EQ(KorvelWait::pooledWaitCount(), 512);
    Wait::JustWait(10.f);  // taken from the pool: 511 left
    Frame(k60);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Pooled Wait"), 2);
    EXPECT_EQ(KorvelWait::activeWaitCount(), 1);
}

TEST_F(WaitTest, FirstNeedHookRunsOnceUntilReset) {
    // Static so that the hook below can be a lambda without captures. It is zeroed separately
    // because a static keeps its value if the test is repeated in one process.
    static int calls = 0;
    calls = 0;
    KorvelWait::onFirstNeed = [] { ++calls; };
    EXPECT_FALSE(KorvelWait::Exists());
    Wait::JustWait(1.f);
    // A sequence needs the scheduler too, but it already exists, so the hook stays at one call.
    KorvelWait::WaitSequence();
    Wait::JustWait(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(KorvelWait::Exists());
    // The reset removes the scheduler but leaves the hook in place, so the next wait calls it a
    // second time and the test has to clear it by hand.
    KorvelWait::ResetAll();
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
    Wait::JustWait(1.f);
    EXPECT_EQ(calls, 2);
    KorvelWait::onFirstNeed = nullptr;
}

TEST_F(WaitTest, PassesDoNotNest) {
    engine::LogCapture capture;
    int ends = 0;
    Wait::JustWait(0.f).OnComplete([&] {
        KorvelWait::RunPass(false);
        KorvelWait::ResetAll();  // turns into KillAll during a pass
    });
    // Created after the wait that makes the nested calls, so it has not been ticked when they
    // happen. A nested pass would end it and count 1. Instead that pass is refused and the reset
    // kills this wait before the outer pass gets to it; each of the two calls logs one error.
    Wait::JustWait(0.f).OnComplete([&] { ++ends; });
    Frame(k60);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "during a pass"), 2);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

}  // namespace
