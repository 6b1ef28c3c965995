#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "toolkit/fsm/KorvelStateMachine.h"

namespace {

// An owner laid out the way the game's components use the machine: one Start/Loop/End
// member per state, a CurrentState setter that asks for the change, a tick per frame.
class Walker {
public:
    enum class States { Idle = 0, Run = 1, Die = 2 };

    std::vector<std::string> log;
    // Changes the test wants made from inside a given action ("Run.start" -> Die).
    std::string changeIn;
    States changeTo = States::Idle;

    Walker() {
        machine_.CreateKorvelState(
            States::Idle, [this] { Note("Idle.start"); }, [this] { Note("Idle.update"); },
            [this] { Note("Idle.end"); });
        machine_.CreateKorvelState(
            States::Run, [this] { Note("Run.start"); }, [this] { Note("Run.update"); },
            [this] { Note("Run.end"); });
        machine_.CreateKorvelState(
            States::Die, [this] { Note("Die.start"); }, [this] { Note("Die.update"); },
            [this] { Note("Die.end"); });
    }

    void Init(States s) { machine_.Init(s); }
    void SetCurrentState(States s) {
        currentState_ = s;
        machine_.ChangeState(s);
    }
    void Tick() { machine_.RunMachine(); }
    KorvelStateMachine<States>& Machine() { return machine_; }

private:
    void Note(const std::string& what) {
        log.push_back(what);
        if (what == changeIn) {
            changeIn.clear();
            SetCurrentState(changeTo);
        }
    }

    KorvelStateMachine<States> machine_ = KorvelStateMachine<States>::CreateStateMachine(3);
    States currentState_ = States::Idle;
};

using S = Walker::States;
using Log = std::vector<std::string>;

TEST(KorvelStateMachine, InitRunsTheStartActionOnceAndTheFirstTickRunsTheUpdate) {
    Walker w;
    w.Init(S::Run);
    w.Init(S::Idle);  // ignored: already initialised
    EXPECT_EQ(w.log, (Log{"Run.start"}));
    EXPECT_TRUE(w.Machine().IsInitDone());
    w.Tick();
    w.Tick();
    EXPECT_EQ(w.log, (Log{"Run.start", "Run.update", "Run.update"}));
}

struct ChangeCase {
    const char* name;
    std::vector<S> changes;  // made between two ticks, in this order
    Log expected;            // what the next tick runs
};

class KorvelStateMachineChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(KorvelStateMachineChanges, AreComparedAtTickTimeOnly) {
    Walker w;
    w.Init(S::Idle);
    w.log.clear();
    for (S s : GetParam().changes) w.SetCurrentState(s);
    EXPECT_TRUE(w.log.empty()) << "ChangeState must not run anything by itself";
    w.Tick();
    EXPECT_EQ(w.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KorvelStateMachineChanges,
    ::testing::Values(ChangeCase{"ToTheCurrentState", {S::Idle}, {"Idle.update"}},
                      ChangeCase{"OneChange", {S::Run}, {"Idle.end", "Run.start", "Run.update"}},
                      ChangeCase{"ThereAndBack", {S::Run, S::Idle}, {"Idle.update"}},
                      ChangeCase{
                          "TwoChanges", {S::Run, S::Die}, {"Idle.end", "Die.start", "Die.update"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KorvelStateMachine, ChangeInTheEndActionDecidesWhichStateIsEntered) {
    Walker w;
    w.Init(S::Idle);
    w.log.clear();
    w.changeIn = "Idle.end";
    w.changeTo = S::Die;
    w.SetCurrentState(S::Run);
    w.Tick();
    EXPECT_EQ(w.log, (Log{"Idle.end", "Die.start", "Die.update"}));
    w.Tick();
    EXPECT_EQ(w.log.back(), "Die.update");
    EXPECT_EQ(w.log.size(), 4u);
}

TEST(KorvelStateMachine, ChangeInTheStartActionUpdatesTheNewerStateAndEntersItNextTick) {
    Walker w;
    w.Init(S::Idle);
    w.log.clear();
    w.changeIn = "Run.start";
    w.changeTo = S::Die;
    w.SetCurrentState(S::Run);
    w.Tick();
    EXPECT_EQ(w.log, (Log{"Idle.end", "Run.start", "Die.update"}));
    w.log.clear();
    w.Tick();
    EXPECT_EQ(w.log, (Log{"Run.end", "Die.start", "Die.update"}));
}

TEST(KorvelStateMachine, ChangeInTheUpdateActionWaitsForTheNextTick) {
    Walker w;
    w.Init(S::Idle);
    w.log.clear();
    w.changeIn = "Idle.update";
    w.changeTo = S::Run;
    w.Tick();
    EXPECT_EQ(w.log, (Log{"Idle.update"}));
    w.Tick();
    EXPECT_EQ(w.log, (Log{"Idle.update", "Idle.end", "Run.start", "Run.update"}));
}

TEST(KorvelStateMachine, StateWithoutActionsRunsNothing) {
    enum class Mode { A = 0, B = 1 };
    std::vector<std::string> log;
    auto m = KorvelStateMachine<Mode>::CreateStateMachine(2);
    KorvelState& a = m.CreateKorvelState(Mode::A);
    m.CreateKorvelState(Mode::B).OnStart([&] { log.push_back("B.start"); });
    EXPECT_FALSE(a.isStart || a.isUpdate || a.isEnd);
    EXPECT_FALSE(a.RunStart() || a.RunUpdate() || a.RunEnd());
    m.Init(Mode::A);
    m.RunMachine();
    m.ChangeState(Mode::B);
    m.RunMachine();  // A's end: nothing; B's start; B has no update
    m.ChangeState(Mode::A);
    m.RunMachine();
    EXPECT_EQ(log, (std::vector<std::string>{"B.start"}));
    EXPECT_TRUE(m.StateAt(1)->IsStateEqual(Mode::B));
    EXPECT_FALSE(m.StateAt(1)->IsStateEqual(Mode::A));
}

TEST(KorvelStateMachine, CreatingAStateInsertsItAndMovesLaterOnesUp) {
    enum class Mode { A = 0, B = 1, C = 2 };
    std::vector<std::string> log;
    auto m = KorvelStateMachine<Mode>::CreateStateMachine(3);
    KorvelState& first = m.CreateKorvelState(Mode::A).OnUpdate([&] { log.push_back("A"); });
    m.CreateKorvelState(Mode::B).OnUpdate([&] { log.push_back("B"); });
    m.CreateKorvelState(Mode::A).OnUpdate([&] { log.push_back("A2"); });  // a second A
    ASSERT_EQ(m.StateCount(), 3u);
    EXPECT_EQ(m.StateAt(1), &first);  // the old A moved up, and kept its address
    m.Init(Mode::C);                  // position 2 now holds B
    m.RunMachine();
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST(KorvelStateMachine, MissingStatesAreLoggedNotRun) {
    enum class Mode { A = 0, B = 1, C = 2, D = 3 };
    engine::LogCapture capture;
    int ran = 0;
    auto m = KorvelStateMachine<Mode>::CreateStateMachine();
    m.CreateKorvelState(
        Mode::A, [&] { ++ran; }, [&] { ++ran; }, [&] { ++ran; });
    m.CreateKorvelState(Mode::D);  // out of order, with a gap
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "out of order"), 1);
    EXPECT_EQ(m.StateCount(), 2u);  // kept, at the end
    m.Init(Mode::A);
    m.ChangeState(Mode::C);  // no state there
    m.RunMachine();          // A's end runs; C's start and update are missing
    m.RunMachine();
    EXPECT_EQ(ran, 2);  // A's start at Init, A's end
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "no state 2"), 3);
}

// States past the machine's capacity are held apart; every state handed out keeps its address
// and runs at its position, before and after the machine is moved into its owner's member.
TEST(KorvelStateMachine, StatesPastTheCapacityAndAMoveKeepEveryState) {
    enum class Mode { A = 0, B = 1, C = 2, D = 3 };
    std::vector<std::string> log;
    KorvelStateMachine<Mode> kept;
    std::vector<KorvelState*> handed;
    {
        auto m = KorvelStateMachine<Mode>::CreateStateMachine(2);
        for (Mode mode : {Mode::A, Mode::B, Mode::C, Mode::D}) {
            const std::string name(1, static_cast<char>('A' + ConvertToInt(mode)));
            handed.push_back(
                &m.CreateKorvelState(mode).OnUpdate([&log, name] { log.push_back(name); }));
        }
        kept = std::move(m);
    }
    ASSERT_EQ(kept.StateCount(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kept.StateAt(i), handed[static_cast<std::size_t>(i)]);
    kept.Init(Mode::A);
    for (Mode mode : {Mode::A, Mode::D, Mode::B, Mode::C}) {
        kept.ChangeState(mode);
        kept.RunMachine();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"A", "D", "B", "C"}));
    EXPECT_EQ(kept.StateAt(4), nullptr);
    EXPECT_EQ(kept.StateAt(-1), nullptr);
}

}  // namespace
