/*
 * Ticks small behaviour trees and compares both the statuses they return and the order in which
 * their leaves ran. Script makes leaves that answer from a list and log their names, Tick gathers
 * one status per Process call, and RobberTree builds a nested tree from the same parts. The
 * composite tests check one rule from several sides: a tick runs a single child, and Running is
 * also returned when there is another child to go to. The last tests cover the logged outline,
 * empty composites and the status a node stores.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "toolkit/bt/KorvelBehaviourTree.h"
#include "toolkit/bt/KorvelLeaf.h"
#include "toolkit/bt/KorvelSelector.h"
#include "toolkit/bt/KorvelSequence.h"

namespace {

using Status = KorvelNode::Status;
constexpr Status S = Status::Success;
constexpr Status R = Status::Running;
constexpr Status F = Status::Failure;

// Leaves that answer from a script and record which leaf ran on each tick.
struct Script {
    // Names are appended in run order across all leaves made from this script, so one list shows
    // how the leaves interleave.
    std::vector<std::string> calls;

    // Each leaf gets its own position in answers and repeats the last answer once the list is used
    // up: {F, R, S} gives F, R, S, S and so on. The list needs at least one entry, since size() -
    // 1 wraps for an empty one. The closure keeps a pointer to this Script, which must stay in
    // place while the leaves can run.
    KorvelLeaf::ProcessMethodType Leaf(std::string name, std::vector<Status> answers) {
        return [this, name, answers, i = size_t{0}]() mutable {
            calls.push_back(name);
            const Status s = answers[std::min(i, answers.size() - 1)];
            ++i;
            return s;
        };
    }
};

std::vector<Status> Tick(KorvelNode& node, int times) {
    std::vector<Status> out;
    for (int i = 0; i < times; ++i) out.push_back(node.Process());
    return out;
}

TEST(KorvelLeaf, AnswersItsMethodOrFailure) {
    EXPECT_EQ(KorvelLeaf::CreateLeaf("ok", [] { return S; })->Process(), S);
    // A leaf without a method answers Failure instead of calling an empty function.
    EXPECT_EQ(KorvelLeaf::CreateLeaf("empty", nullptr)->Process(), F);
}

TEST(KorvelSequence, ThreeSuccessesTakeThreeTicks) {
    Script script;
    auto seq = KorvelSequence::CreateSequence("seq");
    seq->CreateLeaf("a", script.Leaf("a", {S}))
        .CreateLeaf("b", script.Leaf("b", {S}))
        .CreateLeaf("c", script.Leaf("c", {S}));
    // "a" and "b" succeed but leave children to run, so the sequence says Running. "c" is the last
    // child and gives Success, and the fourth tick starts again at "a".
    EXPECT_EQ(Tick(*seq, 4), (std::vector<Status>{R, R, S, R}));
    EXPECT_EQ(script.calls, (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST(KorvelSequence, FailureStaysOnTheChildAndRetriesIt) {
    Script script;
    auto seq = KorvelSequence::CreateSequence("seq");
    seq->CreateLeaf("a", script.Leaf("a", {S}))
        .CreateLeaf("b", script.Leaf("b", {F, R, S}))
        .CreateLeaf("c", script.Leaf("c", {S}));
    // Tick 2 passes b's Failure up without moving on or going back to "a". Ticks 3 and 4 run "b"
    // again for Running and then Success, which the sequence reports as Running because "c" is
    // still to come.
    EXPECT_EQ(Tick(*seq, 5), (std::vector<Status>{R, F, R, R, S}));
    EXPECT_EQ(script.calls, (std::vector<std::string>{"a", "b", "b", "b", "c"}));
    // Finishing the sequence puts the position back to the first child.
    EXPECT_EQ(seq->currentChild, 0);
}

TEST(KorvelSelector, FirstFailsSecondSucceeds) {
    Script script;
    auto sel = KorvelSelector::CreateSelector("sel");
    sel->CreateLeaf("a", script.Leaf("a", {F})).CreateLeaf("b", script.Leaf("b", {S}));
    // A failed child is reported as Running while another can be tried. b's Success ends the
    // round, so the third tick is back at "a".
    EXPECT_EQ(Tick(*sel, 3), (std::vector<Status>{R, S, R}));
    EXPECT_EQ(script.calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(KorvelSelector, AllFailThenStartsOver) {
    Script script;
    auto sel = KorvelSelector::CreateSelector("sel");
    sel->CreateLeaf("a", script.Leaf("a", {F})).CreateLeaf("b", script.Leaf("b", {F}));
    // Failure comes out only when the last child has failed too, and the next tick begins a new
    // round.
    EXPECT_EQ(Tick(*sel, 3), (std::vector<Status>{R, F, R}));
    EXPECT_EQ(script.calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(KorvelSelector, RunningHoldsTheCurrentChild) {
    Script script;
    auto sel = KorvelSelector::CreateSelector("sel");
    sel->CreateLeaf("a", script.Leaf("a", {R, R, S})).CreateLeaf("b", script.Leaf("b", {S}));
    // A Running child is ticked again, and its Success ends the selector without "b" being tried.
    EXPECT_EQ(Tick(*sel, 3), (std::vector<Status>{R, R, S}));
    EXPECT_EQ(script.calls, (std::vector<std::string>{"a", "a", "a"}));
}

// The robber's tree: open a door (front, else back), take the diamond, drive off.
struct RobberTree {
    // Declared before tree so that it is destroyed after it, since the leaves in the tree point
    // into this script.
    Script script;
    std::unique_ptr<KorvelBehaviourTree> tree = KorvelBehaviourTree::CreateTree("Tree");

    RobberTree(std::vector<Status> front, std::vector<Status> back) {
        KorvelSequence& steal = tree->CreateSequence("Steal Something");
        // CreateSelector returns the new selector, while CreateLeaf returns the composite it was
        // called on. The two door leaves therefore land under "Open Door", and the later ones need
        // steal again.
        steal.CreateSelector("Open Door")
            .CreateLeaf("Go To FrontDoor", script.Leaf("front", std::move(front)))
            .CreateLeaf("Go To BackDoor", script.Leaf("back", std::move(back)));
        steal.CreateLeaf("Go To Diamond", script.Leaf("diamond", {R, S}))
            .CreateLeaf("Go To Van", script.Leaf("van", {S}));
    }
};

TEST(KorvelBehaviourTree, OutlineIsLoggedDepthFirst) {
    RobberTree robber({S}, {S});
    engine::LogCapture log;
    robber.tree->Init();
    // The whole outline is one log entry, with one dash per level below the root.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text,
              "Tree\n-Steal Something\n--Open Door\n---Go To FrontDoor\n---Go To BackDoor\n"
              "--Go To Diamond\n--Go To Van\n");
}

TEST(KorvelBehaviourTree, NestedComposites_TickOneChildPerFrame) {
    // Front door locked: the selector fails over to the back door on the next tick.
    RobberTree robber({F}, {R, S});
    // Tick 1 fails the front door, ticks 2 and 3 run the back door to Success, 4 and 5 the
    // diamond, and 6 the van. Only the van's Success ends the sequence, so only that tick returns
    // Success.
    const std::vector<Status> got = Tick(*robber.tree, 6);
    EXPECT_EQ(got, (std::vector<Status>{R, R, R, R, R, S}));
    EXPECT_EQ(robber.script.calls,
              (std::vector<std::string>{"front", "back", "back", "diamond", "diamond", "van"}));
    EXPECT_EQ(robber.tree->currentChild, 0);  // the root never advances
}

TEST(KorvelBehaviourTree, NoChildToProcessIsLoggedNotACrash) {
    engine::LogCapture log;
    auto tree = KorvelBehaviourTree::CreateTree("Empty");
    EXPECT_EQ(tree->Process(), F);
    auto seq = KorvelSequence::CreateSequence("Hollow");
    EXPECT_EQ(seq->Process(), F);
    EXPECT_EQ(KorvelSelector::CreateSelector("Hollow too")->Process(), F);
    // One error each from the tree, the sequence and the selector. The count is taken before the
    // AddChild call below.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no child"), 3);
    EXPECT_EQ(tree->AddChild(nullptr), nullptr);
}

TEST(KorvelNode, StatusIsTheOwnersToKeep) {
    auto leaf = KorvelLeaf::CreateLeaf("x", [] { return R; });
    // A new leaf holds Success. Process returns Running without storing it, so the held status
    // changes only through SetCurrentStatus.
    EXPECT_EQ(leaf->CurrentStatus(), S);
    leaf->Process();
    EXPECT_EQ(leaf->CurrentStatus(), S);
    leaf->SetCurrentStatus(F);
    EXPECT_EQ(leaf->CurrentStatus(), F);
    EXPECT_EQ(static_cast<int>(R), 1);
    EXPECT_STREQ(ToString(F), "Failure");
}

}  // namespace
