/*
 * Drives animators through a World that is stepped by hand, then checks the state, pose, events
 * and IK goals they end up with. A fixture test builds a controller, either with Character() or on
 * the spot, attaches it through Make(), changes parameters or calls Play, and steps a chosen
 * number of frames. Parameter changes move the state machine on the next step, while Play and
 * CrossFade take effect at once, so the order of calls decides what a check sees. EventLog and
 * AimRig sit on the animator's own object and record what is delivered there. The controller's own
 * input checks are tested without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// The frame length StepFrames uses when none is given, so frame counts below convert as frames /
// 60: 42 frames are 0.7 s.
constexpr float kFrame = 1.f / 60.f;

// Records each animation event with the state's normalised time when it arrived.
class EventLog : public Component {
    LW_COMPONENT(EventLog)
public:
    struct Entry {
        std::string name;
        // Keeps counting across loops instead of wrapping: the fourth hit of a looping clip with
        // its event at 0.4 is stored as about 3.4.
        float normalizedTime;
        int64_t frame;
    };
    std::vector<Entry> got;
    // Set by the test that checks what happens when a receiver switches its own object off in the
    // middle of delivery.
    bool deactivateOnEvent = false;
    void OnAnimationEvent(std::string_view name) override {
        // Needs an Animator on the same object, because the result is used without a null check.
        auto* a = GetComponent<Animator>();
        got.push_back(
            {std::string(name), a->GetCurrentStateInfo().normalizedTime, Time::frameCount()});
        // Comes after the push, so the event that causes the deactivation is still counted.
        if (deactivateOnEvent) gameObject()->SetActive(false);
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const Entry& e : got) n += e.name == name ? 1 : 0;
        return n;
    }
};

// Writes the right hand's goal during the IK pass and counts the passes.
class AimRig : public Component, public IkPassReceiver {
    LW_COMPONENT(AimRig)
public:
    int passes = 0;
    void OnAnimatorIK(Animator& animator) override {
        ++passes;
        IkGoal& hand = animator.ik.goal(AvatarIkGoal::RightHand);
        hand.position = glm::vec3(1.f, 2.f, 3.f);
        // The weight is what makes the IK targets count as active; a position alone would leave
        // Active() false.
        hand.positionWeight = 1.f;
    }
};

class AnimatorFixture : public ::testing::Test {
protected:
    World world;

    // Each call adds another object to the same world, and earlier animators go on stepping beside
    // the new one unless the test deactivates them. The world holds the object, so the returned
    // pointer must not be used once that object is destroyed. A null controller is accepted, which
    // the test without a controller relies on.
    Animator* Make(std::shared_ptr<const AnimatorController> c, const std::string& name = "Hero") {
        GameObject* go = world.CreateGameObject(name);
        auto* a = go->AddComponent<Animator>();
        a->SetController(std::move(c));
        return a;
    }
    // During a cross-fade this is still the state being left; the one being entered is in
    // GetNextStateInfo().
    static std::string State(const Animator* a) { return a->GetCurrentStateInfo().name; }
};

// Idle <-> Run on "Run", an Attack with "Hit" at 0.4 on the "Attack" trigger that goes back
// to Idle at its end (or keeps looping), and Die from anywhere on the "Die" trigger.
std::shared_ptr<AnimatorController> Character(float attackLength = 1.f, bool attackLoops = false,
                                              float blend = 0.f) {
    // Parameters and states are added before transitions, because AddTransition refuses one that
    // names a state or parameter the controller does not have yet.
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddParameter("Run", AnimatorParameterType::Bool);
    // The default of 1 leaves Run at its normal rate until a test sets another value, and it is
    // also what a restarted animator goes back to.
    c->AddParameter("RunSpeed", AnimatorParameterType::Float, 1.f);
    c->AddParameter("Attack", AnimatorParameterType::Trigger);
    c->AddParameter("Die", AnimatorParameterType::Trigger);
    // Must stay the first state added, since that one is the entry state.
    c->AddState(AnimatorState("Idle", AnimationClip("Idle", 2.f, true)));
    c->AddState(AnimatorState("Run", AnimationClip("Run", 1.f, true)).SpeedBy("RunSpeed"));
    // The event time is a fraction of the clip, not seconds: with attackLength 2 the hit falls at
    // 0.8 s, with 0.3 at 0.12 s.
    c->AddState(AnimatorState(
        "Attack", AnimationClip("Attack", attackLength, attackLoops).AddEvent("Hit", 0.4f)));
    c->AddState(AnimatorState("Die", AnimationClip("Die", 1.f, false)));
    // Only the two transitions between Idle and Run use the blend argument. Those to Attack and
    // Die switch within one step whatever its value.
    c->AddTransition("Idle", AnimatorTransition::To("Run").If("Run").Blend(blend));
    c->AddTransition("Run", AnimatorTransition::To("Idle").IfNot("Run").Blend(blend));
    c->AddTransition("Idle", AnimatorTransition::To("Attack").If("Attack"));
    // Left out for a looping attack, so that it stays in Attack over many cycles and its hits can
    // be counted.
    if (!attackLoops) c->AddTransition("Attack", AnimatorTransition::To("Idle").ExitTime(1.f));
    c->AddAnyStateTransition(AnimatorTransition::To("Die").If("Die"));
    return c;
}

// --- transitions ------------------------------------------------------------------------

TEST_F(AnimatorFixture, EachConditionKindHoldsThenFires) {
    // One row per pairing of parameter type and condition mode. Both callbacks act on the single
    // parameter "p", and the threshold is 0 where the mode has no use for one.
    struct Case {
        const char* label;
        AnimatorParameterType type;
        AnimatorConditionMode mode;
        float threshold;
        std::function<void(Animator&)> hold;  // keeps the transition shut
        std::function<void(Animator&)> open;  // lets it fire
    };
    using T = AnimatorParameterType;
    using M = AnimatorConditionMode;
    // The hold values for Greater and Less sit exactly on the threshold, which pins both
    // comparisons as strict: 0.5 is not greater than 0.5, but 0.51 is. For Equals and NotEqual, 5
    // and -4 check that neither a neighbouring value nor the opposite sign passes for 4.
    const Case cases[] = {
        {"float greater", T::Float, M::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); },
         [](Animator& a) { a.SetFloat("p", 0.51f); }},
        {"float less", T::Float, M::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); },
         [](Animator& a) { a.SetFloat("p", 0.49f); }},
        {"int greater", T::Int, M::Greater, 2.f, [](Animator& a) { a.SetInteger("p", 2); },
         [](Animator& a) { a.SetInteger("p", 3); }},
        {"int less", T::Int, M::Less, 2.f, [](Animator& a) { a.SetInteger("p", 2); },
         [](Animator& a) { a.SetInteger("p", 1); }},
        {"int equals", T::Int, M::Equals, 4.f, [](Animator& a) { a.SetInteger("p", 5); },
         [](Animator& a) { a.SetInteger("p", 4); }},
        {"int not equal", T::Int, M::NotEqual, 4.f, [](Animator& a) { a.SetInteger("p", 4); },
         [](Animator& a) { a.SetInteger("p", -4); }},
        {"bool true", T::Bool, M::If, 0.f, [](Animator& a) { a.SetBool("p", false); },
         [](Animator& a) { a.SetBool("p", true); }},
        {"bool false", T::Bool, M::IfNot, 0.f, [](Animator& a) { a.SetBool("p", true); },
         [](Animator& a) { a.SetBool("p", false); }},
        {"trigger", T::Trigger, M::If, 0.f, [](Animator& a) { a.ResetTrigger("p"); },
         [](Animator& a) { a.SetTrigger("p"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        auto c = std::make_shared<AnimatorController>();
        ASSERT_TRUE(c->AddParameter("p", k.type));
        c->AddState(AnimatorState("A", AnimationClip("A", 1.f, true)));
        c->AddState(AnimatorState("B", AnimationClip("B", 1.f, true)));
        ASSERT_TRUE(
            c->AddTransition("A", AnimatorTransition::To("B").When(k.mode, "p", k.threshold)));
        Animator* a = Make(c);
        // Has to come before the first step, because several rows would fire on an untouched
        // parameter: an int at 0 is already less than 2 and not equal to 4, and a bool at false
        // already satisfies IfNot.
        k.hold(*a);
        // Several frames rather than one, so that a transition that is merely late does not pass
        // for one that is held shut.
        world.StepFrames(5);
        EXPECT_EQ(State(a), "A");
        k.open(*a);
        world.StepFrames(1);
        EXPECT_EQ(State(a), "B");
    }
}

// Follows one trigger through being consumed, and a second through waiting until the current state
// has a transition that uses it.
TEST_F(AnimatorFixture, TriggerIsUsedUpByOneTransition) {
    Animator* a = Make(Character(0.5f));
    a->SetTrigger("Attack");
    world.StepFrames(1);
    EXPECT_EQ(State(a), "Attack");
    // Taking the transition clears the trigger in the same step. If it stayed set, Idle would go
    // straight back to Attack after the attack ended.
    EXPECT_FALSE(a->IsTriggerSet("Attack"));
    world.StepFrames(40);  // the 0.5 s attack ends and goes back to Idle
    EXPECT_EQ(State(a), "Idle");
    world.StepFrames(60);
    EXPECT_EQ(State(a), "Idle") << "a used trigger must not fire again";

    // A trigger no transition from here uses waits until one does.
    a->SetBool("Run", true);
    world.StepFrames(1);
    // Run has no transition on "Attack", so the trigger stays set through these ten frames without
    // being consumed.
    a->SetTrigger("Attack");
    world.StepFrames(10);
    EXPECT_EQ(State(a), "Run");
    EXPECT_TRUE(a->IsTriggerSet("Attack"));
    a->SetBool("Run", false);
    // Each step takes one transition here: the first goes from Run to Idle, and only the next one
    // lets Idle use the waiting trigger.
    world.StepFrames(1);
    EXPECT_EQ(State(a), "Idle");
    world.StepFrames(1);
    EXPECT_EQ(State(a), "Attack");
}

// For each starting state, fires the any-state transition once and then sets its trigger again
// while already in Die.
TEST_F(AnimatorFixture, AnyStateTransitionLeavesEveryStateButNotItself) {
    for (const char* from : {"Idle", "Run", "Attack"}) {
        SCOPED_TRACE(from);
        Animator* a = Make(Character());
        // Play("Run") with the "Run" bool still false means that Run's own transition to Idle is
        // open too. Expecting Die after a single step therefore also requires any-state
        // transitions to win over the state's own.
        a->Play(from);
        a->SetTrigger("Die");
        world.StepFrames(1);
        EXPECT_EQ(State(a), "Die");
        // Brings the 1 s Die clip to about its middle. A restart would drop the time back near 0,
        // so the greater-than check below would catch it.
        world.StepFrames(30);
        const float before = a->GetCurrentStateInfo().normalizedTime;
        a->SetTrigger("Die");
        world.StepFrames(1);
        EXPECT_GT(a->GetCurrentStateInfo().normalizedTime, before) << "Die must not restart";
    }
}

TEST_F(AnimatorFixture, ExitTimeOnAClipThatPlaysOnce) {
    Animator* a = Make(Character(1.f));
    a->Play("Attack");
    // 58 frames are 0.967 s, just short of the exit at 1.0. Three more make 1.017 s, which is past
    // it with some room for rounding.
    world.StepFrames(58);
    EXPECT_EQ(State(a), "Attack");
    world.StepFrames(3);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorFixture, ExitTimeOnALoopWaitsForThatPointOfTheNextLoop) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Bool);
    c->AddState(AnimatorState("Loop", AnimationClip("Loop", 1.f, true)));
    c->AddState(AnimatorState("Next", AnimationClip("Next", 1.f, true)));
    ASSERT_TRUE(c->AddTransition("Loop", AnimatorTransition::To("Next").If("Go").ExitTime(0.5f)));
    Animator* a = Make(c);
    world.StepFrames(42);  // 0.7: past this loop's exit point
    a->SetBool("Go", true);
    world.StepFrames(45);  // 1.45
    EXPECT_EQ(State(a), "Loop");
    world.StepFrames(4);  // 1.516
    EXPECT_EQ(State(a), "Next");
}

// --- cross-fades --------------------------------------------------------------------------

TEST_F(AnimatorFixture, CrossFadeWeightsAreHalfAtTheMidpoint) {
    // The blend of 0.5 s takes 30 frames, which the frame counts below are built on.
    Animator* a = Make(Character(1.f, false, 0.5f));
    a->SetBool("Run", true);
    world.StepFrames(1);  // the fade starts at the end of this step
    ASSERT_TRUE(a->IsInTransition());
    // The step that opened the fade adds nothing to its progress, so these 15 frames alone make up
    // the 0.25 s.
    world.StepFrames(15);  // 0.25 s of 0.5
    EXPECT_NEAR(a->transitionProgress(), 0.5f, 1e-3f);
    EXPECT_NEAR(a->pose().WeightOf("Idle"), 0.5f, 1e-3f);
    EXPECT_NEAR(a->pose().WeightOf("Run"), 0.5f, 1e-3f);
    // The state being left stays current until the fade is over, and only then does Run take its
    // place.
    EXPECT_EQ(a->GetCurrentStateInfo().name, "Idle");
    EXPECT_EQ(a->GetNextStateInfo().name, "Run");
    EXPECT_EQ(a->pose().layers.size(), 2u);
    // Makes 31 frames of fading, one more than needed, so rounding cannot leave the fade a hair
    // short of its end.
    world.StepFrames(16);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(State(a), "Run");
    EXPECT_EQ(a->pose().WeightOf("Run"), 1.f);
    EXPECT_EQ(a->pose().WeightOf("Idle"), 0.f);
    EXPECT_TRUE(a->GetNextStateInfo().name.empty());
}

// A fade asked for by a call needs no parameter or transition, and it has begun before any frame
// is stepped.
TEST_F(AnimatorFixture, CrossFadeCallBlendsAndZeroDurationPlays) {
    Animator* a = Make(Character());
    a->CrossFade("Run", 0.2f);
    EXPECT_TRUE(a->IsInTransition());
    // All six frames count towards the fade here, giving 0.1 / 0.2 = half, because it did not have
    // to be opened by a step first.
    world.StepFrames(6);  // 0.1 s
    EXPECT_NEAR(a->pose().WeightOf("Run"), 0.5f, 1e-3f);
    EXPECT_NEAR(a->GetNextStateInfo().normalizedTime, 0.1f, 1e-4f);  // Run is 1 s long
    // Comes while the first fade is still running, so it also shows that a zero-length fade drops
    // the unfinished one and switches at once.
    a->CrossFade("Die", 0.f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(State(a), "Die");
}

// --- events -------------------------------------------------------------------------------

TEST_F(AnimatorFixture, HitArrivesOncePerCycleWhateverTheFrameLength) {
    struct Case {
        float clipLength;
        float frame;
        int frames;
        int hits;
    };
    // The third row runs 3 s over a 0.3 s clip, which is ten loops with hits at 0.12, 0.42 and so
    // on up to 2.82 s. Each 0.5 s frame covers one or two of them. The last two rows bracket a
    // single hit at 0.8 s from both sides.
    const Case cases[] = {
        {1.f, kFrame, 180, 3},  // 3 s at 60 fps
        {1.f, 0.5f, 6, 3},      // 3 s in long frames
        {0.3f, 0.5f, 6, 10},    // each long frame passes the hit more than once
        {2.f, kFrame, 47, 0},   // 0.78 s: just before the hit at 0.8 s
        {2.f, kFrame, 49, 1},   // 0.82 s
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("length " + std::to_string(k.clipLength) + ", frame " +
                     std::to_string(k.frame));
        Animator* a = Make(Character(k.clipLength, true));
        auto* log = a->gameObject()->AddComponent<EventLog>();
        a->Play("Attack");
        world.StepFrames(k.frames, k.frame);
        EXPECT_EQ(log->Count("Hit"), k.hits);
        // The cases share one world, so this keeps a finished case's animator from playing on
        // during the next.
        a->gameObject()->SetActive(false);
    }
}

TEST_F(AnimatorFixture, HitArrivesInTheFrameThatPassesItsTime) {
    Animator* a = Make(Character(1.f, true));
    auto* log = a->gameObject()->AddComponent<EventLog>();
    a->Play("Attack");
    world.StepFrames(220);  // 3.67 s: hits at 0.4, 1.4, 2.4 and 3.4 s
    ASSERT_EQ(log->got.size(), 4u);
    for (std::size_t i = 0; i < log->got.size(); ++i) {
        // The clip is 1 s long and hit number i belongs to loop i, so taking i away leaves the
        // position inside that loop: 2.4 becomes 0.4 for i = 2.
        const float into = log->got[i].normalizedTime - static_cast<float>(i);
        EXPECT_GE(into, 0.4f) << i;
        // A hit may be noticed up to one frame after its time. The extra 1e-4 allows for the
        // rounding that adds up over 220 frames.
        EXPECT_LT(into, 0.4f + kFrame + 1e-4f) << i;
    }
}

// The clip must neither lose its hit when a frame jumps over it nor raise it again by being
// treated as a loop.
TEST_F(AnimatorFixture, AClipThatPlaysOnceRaisesItsEventOnceEvenInLongFrames) {
    struct Case {
        float frame;
        int frames;
    };
    // The 2 s frame passes the hit at 0.4 s and the end at 1 s in one step, so the event has to be
    // raised before the exit to Idle takes effect. The 0.1 s row goes on well after the end, where
    // a second hit would show.
    for (const Case& k : {Case{0.5f, 3}, Case{2.f, 1}, Case{1.5f, 2}, Case{0.1f, 30}}) {
        SCOPED_TRACE(k.frame);
        Animator* a = Make(Character(1.f, false));
        auto* log = a->gameObject()->AddComponent<EventLog>();
        a->Play("Attack");
        world.StepFrames(k.frames, k.frame);
        EXPECT_EQ(log->Count("Hit"), 1);
        EXPECT_EQ(State(a), "Idle");
        a->gameObject()->SetActive(false);
    }
}

TEST_F(AnimatorFixture, EveryEnabledComponentAndTheCallbackGetTheEvent) {
    auto c = std::make_shared<AnimatorController>();
    // Both events share a name and differ only in their int parameter, which is how the callback
    // tells them apart.
    c->AddState(AnimatorState("Run", AnimationClip("Run", 1.f, true)
                                         .AddEvent("FootHit", 0.25f, 1)
                                         .AddEvent("FootHit", 0.75f, 2)));
    Animator* a = Make(c);
    auto* first = a->gameObject()->AddComponent<EventLog>();
    auto* second = a->gameObject()->AddComponent<EventLog>();
    auto* off = a->gameObject()->AddComponent<EventLog>();
    off->SetEnabled(false);
    std::vector<int> feet;
    Subscription sub = a->OnEvent.Subscribe([&](const AnimationEvent& e) {
        feet.push_back(e.intParameter);
        // Compares addresses: during delivery, currentEvent() must point to the very event handed
        // to the callback, and it is null again once delivery is over.
        EXPECT_EQ(a->currentEvent(), &e);
    });
    // One full loop of the 1 s clip, ending before 0.25 comes round a second time.
    world.StepFrames(60);
    EXPECT_EQ(first->Count("FootHit"), 2);
    EXPECT_EQ(second->Count("FootHit"), 2);
    EXPECT_EQ(off->Count("FootHit"), 0);
    EXPECT_EQ(feet, (std::vector<int>{1, 2}));
    EXPECT_EQ(a->currentEvent(), nullptr);
}

// Checks the two ways of switching an animator off separately, each for 2 s, which would otherwise
// bring two hits.
TEST_F(AnimatorFixture, NoEventsWhileInactiveOrDisabled) {
    Animator* a = Make(Character(1.f, true));
    auto* log = a->gameObject()->AddComponent<EventLog>();
    a->Play("Attack");
    a->gameObject()->SetActive(false);
    world.StepFrames(120);
    EXPECT_EQ(log->Count("Hit"), 0);
    a->gameObject()->SetActive(true);
    a->SetEnabled(false);
    world.StepFrames(120);
    EXPECT_EQ(log->Count("Hit"), 0);
    a->SetEnabled(true);
    // Starts the attack afresh, so that the one hit expected in the next second does not depend on
    // what being switched off did to the state.
    a->Play("Attack");
    world.StepFrames(60);
    EXPECT_EQ(log->Count("Hit"), 1);
}

TEST_F(AnimatorFixture, AReceiverThatDeactivatesTheObjectStopsDelivery) {
    Animator* a = Make(Character(1.f, true));
    // Added before later, since the test relies on components being served in the order they were
    // added. Only then does the deactivation come before later's turn for the same event.
    auto* stopper = a->gameObject()->AddComponent<EventLog>();
    auto* later = a->gameObject()->AddComponent<EventLog>();
    stopper->deactivateOnEvent = true;
    a->Play("Attack");
    world.StepFrames(60);
    EXPECT_EQ(stopper->Count("Hit"), 1);
    EXPECT_EQ(later->Count("Hit"), 0);
}

// The object, its Animator and the receiver all go away while the animator is still delivering an
// event, and the world then has to keep stepping without them.
TEST_F(AnimatorFixture, AReceiverThatDestroysTheAnimatorsObjectAtOnceIsSafe) {
    class Killer : public Component {
        LW_COMPONENT(Killer)
    public:
        void OnAnimationEvent(std::string_view) override { DestroyImmediate(gameObject()); }
    };
    Animator* a = Make(Character(0.1f, true));
    a->gameObject()->AddComponent<Killer>();
    // Holds a Ref because the raw pointer a dangles after the kill; the Ref turns false once the
    // object is gone.
    Ref<GameObject> go = a->gameObject();
    a->Play("Attack");
    // The hit lies at 0.04 s, so the third frame destroys the object and the remaining seven run
    // without it.
    world.StepFrames(10);
    EXPECT_FALSE(go);
}

// --- speed --------------------------------------------------------------------------------

TEST_F(AnimatorFixture, SpeedParameterStateSpeedAndAnimatorSpeedMultiply) {
    struct Case {
        float runSpeed;
        float animatorSpeed;
        float expected;  // normalised time after 0.5 s of the 1 s run
    };
    // Each expected value is 0.5 x runSpeed x animatorSpeed. A speed of 2 gives 1.0 and not 0,
    // since normalised time does not wrap, and a speed of 0 holds the clip still.
    const Case cases[] = {
        {1.f, 1.f, 0.5f}, {2.f, 1.f, 1.f}, {0.5f, 1.f, 0.25f}, {2.f, 0.5f, 0.5f}, {0.f, 1.f, 0.f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.runSpeed);
        Animator* a = Make(Character());
        // Keeps Run in place: with the bool false, its transition back to Idle would fire on the
        // first step.
        a->SetBool("Run", true);
        a->Play("Run");
        a->SetFloat("RunSpeed", k.runSpeed);
        a->speed = k.animatorSpeed;
        world.StepFrames(30);
        EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, k.expected, 1e-4f);
        EXPECT_NEAR(a->GetCurrentStateInfo().speed, k.runSpeed * k.animatorSpeed, 1e-6f);
        a->gameObject()->SetActive(false);
    }
}

// Steps two animators side by side with time stopped, so the only difference between them is the
// update mode.
TEST_F(AnimatorFixture, UnscaledModeIgnoresTheTimeScale) {
    Animator* scaled = Make(Character());
    Animator* unscaled = Make(Character());
    unscaled->updateMode = AnimatorUpdateMode::Unscaled;
    Time::SetTimeScale(0.f);
    world.StepFrames(30);
    // The scale is set through a static call and is not tied to this world, so it is put back
    // before the test ends.
    Time::SetTimeScale(1.f);
    EXPECT_EQ(scaled->GetCurrentStateInfo().normalizedTime, 0.f);
    EXPECT_NEAR(unscaled->GetCurrentStateInfo().normalizedTime, 0.25f, 1e-4f);  // 2 s idle
}

// --- playback control ---------------------------------------------------------------------

TEST_F(AnimatorFixture, PlayRestartsAndRaisesTheEventsAgain) {
    Animator* a = Make(Character(1.f, true));
    auto* log = a->gameObject()->AddComponent<EventLog>();
    a->Play("Attack");
    world.StepFrames(30);
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(log->Count("Hit"), 1);
    a->Play("Attack");
    // Read before any further step: Play resets both the state time and the pose immediately.
    EXPECT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.f);
    EXPECT_EQ(a->pose().phase, 0.f);
    // Passes 0.4 again from the new start, so the second hit shows that a restart also makes the
    // event due again.
    world.StepFrames(30);
    EXPECT_EQ(log->Count("Hit"), 2);
    // The second argument is the normalised time to start from.
    a->Play("Attack", 0.75f);
    EXPECT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.75f);
}

TEST_F(AnimatorFixture, StateInfoDescribesTheClip) {
    Animator* a = Make(Character(1.5f, false));
    EXPECT_EQ(State(a), "Idle");  // the first state added is the entry
    a->Play("Attack");
    world.StepFrames(45);  // 0.75 s of 1.5
    const AnimatorStateInfo info = a->GetCurrentStateInfo();
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_FLOAT_EQ(info.length, 1.5f);
    EXPECT_FALSE(info.loop);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(a->pose().state, "Attack");
    EXPECT_NEAR(a->pose().phase, 0.5f, 1e-4f);
}

// Holds only if animators are stepped after the Update calls and before the LateUpdate calls of a
// frame.
TEST_F(AnimatorFixture, ParametersChangedInUpdateShowInLateUpdateOfTheSameFrame) {
    class Driver : public Component {
        LW_COMPONENT(Driver)
    public:
        std::string seenInLateUpdate;
        void Update() override {
            // Both methods act in frame 3 alone, so a change that arrived one frame late would
            // leave another name in seenInLateUpdate.
            if (Time::frameCount() == 3) GetComponent<Animator>()->SetTrigger("Die");
        }
        void LateUpdate() override {
            if (Time::frameCount() == 3) {
                seenInLateUpdate = GetComponent<Animator>()->GetCurrentStateInfo().name;
            }
        }
    };
    Animator* a = Make(Character());
    auto* d = a->gameObject()->AddComponent<Driver>();
    world.StepFrames(5);
    EXPECT_EQ(d->seenInLateUpdate, "Die");
}

// Without keepStateOnDisable, switching the object off and on returns the animator to its entry
// state and its parameters to their defaults. With it, both survive.
TEST_F(AnimatorFixture, ReenablingStartsOverUnlessAskedToKeepTheState) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Animator* a = Make(Character());
        a->keepStateOnDisable = keep;
        a->SetBool("Run", true);
        a->Play("Run");
        // Differs from the default of 1, so a reset and a kept value can be told apart.
        a->SetFloat("RunSpeed", 3.f);
        world.StepFrames(10);
        a->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
        EXPECT_EQ(State(a), keep ? "Run" : "Idle");
        EXPECT_EQ(a->GetFloat("RunSpeed"), keep ? 3.f : 1.f);
        EXPECT_EQ(a->GetBool("Run"), keep);
    }
}

// --- copies -------------------------------------------------------------------------------

TEST_F(AnimatorFixture, CopiesShareTheControllerAndKeepTheirOwnValues) {
    Animator* original = Make(Character(), "Zombie");
    original->SetBool("Run", true);
    original->Play("Run");
    original->SetFloat("RunSpeed", 2.f);
    original->ik.goal(AvatarIkGoal::LeftHand).positionWeight = 0.7f;
    Subscription sub = original->OnEvent.Subscribe([](const AnimationEvent&) {});
    // 0.25 s at speed 2 on the 1 s clip gives 0.5.
    world.StepFrames(15);  // Run at 0.5

    GameObject* copyObject = world.Instantiate(original->gameObject());
    auto* copy = copyObject->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    // Compares pointers, as the controller is shared and not duplicated. State, parameters and IK
    // goals are each animator's own.
    EXPECT_EQ(copy->controller().get(), original->controller().get());
    EXPECT_EQ(State(copy), "Run");
    EXPECT_NEAR(copy->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(copy->GetFloat("RunSpeed"), 2.f);
    EXPECT_EQ(copy->ik.goal(AvatarIkGoal::LeftHand).positionWeight, 0.7f);
    // Listeners are not carried over, so a handler subscribed to the original is not called for
    // its copies.
    EXPECT_EQ(copy->OnEvent.ListenerCount(), 0u);

    copy->SetFloat("RunSpeed", 4.f);
    copy->SetBool("Run", false);
    EXPECT_TRUE(original->GetBool("Run"));
    EXPECT_EQ(original->GetFloat("RunSpeed"), 2.f);
    world.StepFrames(1);
    EXPECT_EQ(State(copy), "Idle");
    EXPECT_EQ(State(original), "Run");
    // The copy has registered itself with the animator system too, which the step above already
    // depended on.
    EXPECT_EQ(world.Service<AnimatorSystem>().animators().size(), 2u);
}

// --- bad input ----------------------------------------------------------------------------

TEST_F(AnimatorFixture, UnknownNamesAreLoggedOnceAndIgnored) {
    LogCapture log;
    Animator* a = Make(Character());
    // Repeats every bad call three times, because a warning is expected once per name and not once
    // per call, which would flood the log from an Update.
    for (int i = 0; i < 3; ++i) {
        a->SetFloat("Rnu", 1.f);
        a->SetTrigger("Jump");
        a->Play("Fly");
    }
    // Reading an unknown parameter gives 0 or false.
    EXPECT_EQ(a->GetFloat("Rnu"), 0.f);
    EXPECT_FALSE(a->GetBool("Nope"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Rnu\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Jump\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Fly\""), 1);
    EXPECT_EQ(State(a), "Idle");

    a->SetFloat("Run", 1.f);  // a bool
    EXPECT_EQ(log.Count(LogLevel::Warning, "is a bool, not a float"), 1);
    EXPECT_FALSE(a->GetBool("Run"));
    // A NaN is turned away and the previous value, here the default 1, stays.
    a->SetFloat("RunSpeed", std::nanf(""));
    EXPECT_EQ(a->GetFloat("RunSpeed"), 1.f);

    // A parameter can be set by the hash of its name as well. An unknown hash has no name to
    // report, so the warning shows its number.
    a->SetBool(Animator::StringToHash("Run"), true);
    EXPECT_TRUE(a->GetBool("Run"));
    a->SetBool(12345, true);
    EXPECT_EQ(log.Count(LogLevel::Warning, "#12345"), 1);
}

// The two calls on bare give one warning between them, and stepping either animator leaves it
// without a state or pose layers.
TEST_F(AnimatorFixture, AnAnimatorWithoutAControllerOrStatesDoesNothing) {
    LogCapture log;
    Animator* bare = Make(nullptr);
    bare->SetBool("Run", true);
    bare->Play("Run");
    Animator* empty = Make(std::make_shared<AnimatorController>());
    world.StepFrames(3);
    EXPECT_TRUE(bare->GetCurrentStateInfo().name.empty());
    EXPECT_TRUE(empty->pose().layers.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no controller"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no states"), 1);
}

// Refused input returns false and leaves the controller usable, while values that can be repaired
// are accepted and corrected.
TEST(AnimatorControllerTest, RefusesWhatCannotWork) {
    LogCapture log;
    AnimatorController c("Bad");
    EXPECT_TRUE(c.AddParameter("Speed", AnimatorParameterType::Float));
    EXPECT_TRUE(c.AddParameter("Go", AnimatorParameterType::Trigger));
    EXPECT_FALSE(c.AddParameter("Speed", AnimatorParameterType::Bool));
    EXPECT_FALSE(c.AddParameter("", AnimatorParameterType::Bool));
    EXPECT_TRUE(c.AddState(AnimatorState(
        "A", AnimationClip("A", 0.f, true).AddEvent("Late", 1.5f).AddEvent("Early", 0.1f))));
    EXPECT_FALSE(c.AddState(AnimatorState("A", AnimationClip("A", 1.f, true))));
    // The zero length was raised to the minimum, so that later divisions by the clip length have
    // something to divide by.
    EXPECT_EQ(c.states()[0].clip.length, AnimatorController::kMinClipLength);
    ASSERT_EQ(c.states()[0].clip.events.size(), 2u);
    // Events end up sorted by time although "Late" was added first, and its 1.5 is brought down to
    // 1, the end of the clip.
    EXPECT_EQ(c.states()[0].clip.events[0].name, "Early");
    EXPECT_EQ(c.states()[0].clip.events[1].time, 1.f);

    EXPECT_FALSE(c.AddTransition("A", AnimatorTransition::To("Nowhere").If("Go")));
    EXPECT_FALSE(c.AddTransition("Nowhere", AnimatorTransition::To("A").If("Go")));
    EXPECT_FALSE(c.AddTransition("A", AnimatorTransition::To("A").If("Missing")));
    // If does not fit a float and Greater does not fit a trigger, so a known parameter is refused
    // as well when the mode does not match its type.
    EXPECT_FALSE(c.AddTransition("A", AnimatorTransition::To("A").If("Speed")));
    EXPECT_FALSE(c.AddTransition("A", AnimatorTransition::To("A").Greater("Go", 1.f)));
    // With neither a condition nor an exit time, nothing would say when to take the transition.
    EXPECT_FALSE(c.AddTransition("A", AnimatorTransition::To("A")));
    EXPECT_TRUE(c.AddTransition("A", AnimatorTransition::To("A").If("Go").Blend(-1.f)));
    EXPECT_EQ(c.states()[0].transitions.back().duration, 0.f);
    // The state itself is kept, and only its link to the speed parameter is dropped, as "Go" is a
    // trigger and not a float.
    EXPECT_TRUE(c.AddState(AnimatorState("B", AnimationClip("B", 1.f, true)).SpeedBy("Go")));
    EXPECT_TRUE(c.states().back().speedParameter.empty());
    EXPECT_EQ(c.states().back().speedParameterIndex, -1);  // plays as if it named none
    ASSERT_TRUE(c.AddParameter("Pace", AnimatorParameterType::Float, 1.f));
    ASSERT_TRUE(c.AddState(AnimatorState("C", AnimationClip("C", 1.f, true)).SpeedBy("Pace")));
    EXPECT_EQ(c.states().back().speedParameterIndex, c.FindParameter("Pace"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Nowhere"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "does not apply to the float \"Speed\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "needs a condition or an exit time"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "speed parameter \"Go\""), 1);
}

// --- IK pass --------------------------------------------------------------------------------

TEST_F(AnimatorFixture, IkPassRunsOncePerFrameAfterTheStep) {
    Animator* a = Make(Character());
    auto* rig = a->gameObject()->AddComponent<AimRig>();
    EXPECT_FALSE(a->ik.Active());
    world.StepFrames(4);
    EXPECT_EQ(rig->passes, 4);
    EXPECT_TRUE(a->ik.Active());
    EXPECT_EQ(a->ik.goal(AvatarIkGoal::RightHand).position, glm::vec3(1.f, 2.f, 3.f));
    rig->SetEnabled(false);
    // Removes the weight left by the fourth pass. With the rig disabled nothing sets it again, so
    // the targets stay inactive.
    a->ik.Clear();
    world.StepFrames(2);
    EXPECT_EQ(rig->passes, 4);
    EXPECT_FALSE(a->ik.Active());
}

}  // namespace
