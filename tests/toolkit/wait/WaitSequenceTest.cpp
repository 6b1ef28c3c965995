// Sequences: groups run one after the other, Join runs alongside, Insert into any group.
#include <string>
#include <vector>

#include "WaitFixture.h"
#include "engine/core/Log.h"

namespace {

struct Fired {
    std::string what;
    int tick;  // 1-based tick of the pass that ran the callback
};

TEST_F(WaitTest, SequenceRunsGroupsInTurnWithJoinAlongside) {
    std::vector<Fired> fired;
    auto note = [&](const char* what) {
        return [&fired, what] { fired.push_back({what, tick + 1}); };
    };
    WaitSequence& seq = KorvelWait::WaitSequence()
                            .Append(2.f, note("a"))
                            .Append(3.f, note("b"))
                            .Join(6.f, note("c"))
                            .Append(3.f, note("d"))
                            .Run();
    EXPECT_EQ(seq.lastID, 3);
    Frames(64 * 12, k64);  // 64 ticks a second

    ASSERT_EQ(fired.size(), 4u);
    const char* names[] = {"a", "b", "c", "d"};
    const int seconds[] = {2, 5, 8, 11};
    const int groupChanges[] = {1, 2, 2, 3};  // group changes before each group ends
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(fired[i].what, names[i]);
        // The time counted, plus at most one tick for each group change before it.
        EXPECT_GE(fired[i].tick, seconds[i] * 64);
        EXPECT_LE(fired[i].tick, seconds[i] * 64 + groupChanges[i]);
    }
    // d waits for c, the longest member of its group, not for b.
    EXPECT_GE(fired[3].tick - fired[2].tick, 3 * 64);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());  // the sequence is gone as well
}

TEST_F(WaitTest, SequenceIsRemovedOnTheTickAfterItsLastGroup) {
    int endTick = -1;
    KorvelWait::WaitSequence().Append(0.f, [&] { endTick = tick + 1; }).Run();
    Frame(k60);  // group 0 is empty: on to group 1, whose wait ends at once
    EXPECT_EQ(endTick, 1);
    EXPECT_EQ(KorvelWait::ActiveWaits().size(), 1u);
    Frame(k60);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, SequenceWaitsForRunAndAPausedSequenceHoldsItsParts) {
    int ends = 0;
    WaitSequence& seq = KorvelWait::WaitSequence().Append(4 * k64, [&] { ++ends; });
    Frames(20, k64);
    EXPECT_EQ(ends, 0);  // not run yet; its part is not ticked on its own
    seq.Run();
    Frames(2, k64);
    seq.Pause();
    Frames(20, k64);
    EXPECT_EQ(ends, 0);
    seq.Play();
    Frame(k64);  // the part counts from the tick its group started: one more to go
    EXPECT_EQ(ends, 0);
    Frame(k64);
    EXPECT_EQ(ends, 1);
}

TEST_F(WaitTest, InsertAddsToAGroupAndGroupsBeyondTheLastNeverRun) {
    std::vector<std::string> fired;
    Wait& early = Wait::JustWait(0.f).OnComplete([&] { fired.push_back("group0"); });
    KorvelWait::WaitSequence()
        .Append(0.f, [&] { fired.push_back("group1"); })
        .Append(0.f, [&] { fired.push_back("group2"); })
        .Insert(0.f, 1, [&] { fired.push_back("group1 too"); })
        .Insert(early, 0)
        .Insert(0.f, 9, [&] { fired.push_back("group9"); })
        .Run();
    Frames(10, k60);
    EXPECT_EQ(fired, (std::vector<std::string>{"group0", "group1", "group1 too", "group2"}));
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());  // the unreachable part went with it
}

TEST_F(WaitTest, KilledSequenceRunsNoPartOfAnyGroupAgain) {
    int calls = 0;
    WaitSequence& seq = KorvelWait::WaitSequence()
                            .Append(2 * k64, [&] { ++calls; })
                            .Append(1.f, [&] { ++calls; })
                            .Join(Wait::JustWait(1.f).OnStart([&] { ++calls; }))
                            .Run();
    Frame(k64);
    KorvelWait::Kill(&seq);
    Frames(200, k64);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, KillingOnePartLetsItsGroupFinishWithoutIt) {
    std::vector<std::string> fired;
    Wait& slow = Wait::JustWait(100.f).OnComplete([&] { fired.push_back("slow"); });
    KorvelWait::WaitSequence()
        .Append(slow)
        .Join(2 * k64, [&] { fired.push_back("quick"); })
        .Append(0.f, [&] { fired.push_back("next"); })
        .Run();
    Frame(k64);
    KorvelWait::Kill(&slow);
    Frame(k64);  // quick ends; slow is removed and its storage kept for reuse
    // New waits take the freed storage; the sequence must hold no pointer to it any more.
    int freshEnds = 0;
    for (int i = 0; i < 2; ++i) Wait::JustWait(10 * k64).OnComplete([&] { ++freshEnds; });
    Frames(4, k64);
    EXPECT_EQ(fired, (std::vector<std::string>{"quick", "next"}));
    EXPECT_EQ(KorvelWait::ActiveWaits().size(), 2u);  // the sequence is gone, the new waits are not
    Frames(6, k64);
    EXPECT_EQ(freshEnds, 2);
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
}

TEST_F(WaitTest, SequencePartsAreTickedInTheSequencesPass) {
    int ends = 0;
    WaitSequence& seq = KorvelWait::WaitSequence();
    seq.RunOnFixedUpdate();
    seq.Append(0.04f, [&] { ++ends; }).Run();
    Frames(10, k60);
    EXPECT_EQ(ends, 0);
    for (int i = 0; i < 4; ++i) PhysicsStep(0.02f);
    EXPECT_EQ(ends, 1);
}

TEST_F(WaitTest, SequenceRefusesWhatCannotBeAPart) {
    engine::LogCapture capture;
    WaitSequence& seq = KorvelWait::WaitSequence();
    WaitSequence& other = KorvelWait::WaitSequence();
    Wait& taken = Wait::JustWait(1.f);
    other.Append(taken);
    seq.Append(seq).Append(other).Join(taken);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "WaitSequence."), 3);
    EXPECT_TRUE(seq.sequencedWaits.empty());
    EXPECT_EQ(seq.lastID, 0);
    EXPECT_EQ(taken.ID, 1);
}

}  // namespace
