/*
 * Drives tweens through a real World one frame at a time and checks where the targets land, which
 * callbacks ran and what the manager still counts as active. A test builds objects through the
 * fixture, starts tweens with the static Tween calls, hooks counters on with Record, then steps
 * frames and compares. The frame counts assume 60 steps to a second, so 30 frames are halfway
 * through a one second tween. Ends are mostly compared exactly, midpoints within a tolerance.
 * Callbacks hold references to locals of the test, so those locals must outlive the frames that
 * are stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// A stand-in for the interface's images and fade groups: something with an alpha and a colour.
class FakeImage : public Component {
    LW_COMPONENT(FakeImage)
    float alphaValue = 1.f;
    engine::Color tint{1.f, 1.f, 1.f, 1.f};
    float alpha() const { return alphaValue; }
    void SetAlpha(float a) { alphaValue = a; }
    engine::Color color() const { return tint; }
    void SetColor(engine::Color c) { tint = c; }
};

// Tallies of one tween's callbacks. Tests compare them with exact counts, so a callback that runs
// twice fails just as a missing one does.
struct Calls {
    int start = 0, update = 0, step = 0, complete = 0, kill = 0;
};

// The lambdas keep a reference to c, which therefore has to stay at the same address for as long
// as the tween can call back. Setting one of these callbacks again on the handle takes the place
// of the counter, as KillAllFromInsideACallbackIsSafe relies on.
void Record(TweenHandle h, Calls& c) {
    h.OnStart([&c] { ++c.start; })
        .OnUpdate([&c] { ++c.update; })
        .OnStepComplete([&c] { ++c.step; })
        .OnComplete([&c] { ++c.complete; })
        .OnKill([&c] { ++c.kill; });
}

class TweenTest : public ::testing::Test {
protected:
    // The time scale is static and outlives the fixture's world, so a test that freezes or doubles
    // time would otherwise change the clock of the tests after it.
    void TearDown() override { Time::SetTimeScale(1.f); }
    Transform* MakeObject(const std::string& name = "T", glm::vec3 at = glm::vec3(0.f)) {
        Transform* t = world.CreateGameObject(name)->transform();
        t->SetPosition(at);
        return t;
    }
    World world;
    // Must stay declared below world: members are initialised in order, and this reference is
    // taken from the world.
    TweenManager& tweens = world.Service<TweenManager>();
};

}  // namespace

// Covers an ease that overshoots (OutBack) as well as tame ones, since the last frame has to write
// the target itself and not whatever rounding leaves of the eased value.
TEST_F(TweenTest, MoveLandsExactlyOnTargetAtItsDurationWhateverTheEase) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBack}) {
        SCOPED_TRACE(ToString(ease));
        Transform* t = MakeObject();
        const glm::vec3 target(3.f, 0.f, -6.f);
        Calls calls;
        TweenHandle h = Tween::Move(t, target, 1.f).SetEase(ease);
        Record(h, calls);
        world.StepFrames(30);
        EXPECT_NEAR(t->position().z, target.z * EvaluateEase(ease, 0.5f), 1e-3f);
        // 59 frames in all, one short of the duration. The tween must still be off its target and
        // active here, which pins the end to frame 60 exactly.
        world.StepFrames(29);
        EXPECT_NE(t->position(), target);
        EXPECT_TRUE(h.IsActive());
        world.StepFrames(1);
        EXPECT_EQ(t->position(), target);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(calls.start, 1);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_EQ(calls.kill, 1);
        world.StepFrames(10);
        EXPECT_EQ(t->position(), target);
        // One update for each of the 60 frames, the finishing one included, and none for the ten
        // frames stepped after the end.
        EXPECT_EQ(calls.update, 60);
    }
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheOnStartCallback) {
    Transform* t = MakeObject();
    Calls calls;
    TweenHandle h = Tween::LocalMoveX(t, 2.f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Record(h, calls);
    // Moved by the game while the tween waits: the tween starts from where the object is then.
    t->SetLocalPosition({1.f, 7.f, 0.f});
    // The delay of 0.5 s is 30 frames, so after 29 the tween has neither started nor written
    // anything over the position set by hand.
    world.StepFrames(29);
    EXPECT_EQ(calls.start, 0);
    EXPECT_EQ(t->localPosition(), glm::vec3(1.f, 7.f, 0.f));
    // 45 frames are 0.75 s: 0.5 s of delay and 0.25 s of a 0.5 s move, so x is halfway from 1,
    // where the object stood at the start, to 2.
    world.StepFrames(16);
    EXPECT_EQ(calls.start, 1);
    EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-3f);
    EXPECT_EQ(t->localPosition().y, 7.f);  // a move along x leaves y alone
    world.StepFrames(15);
    EXPECT_EQ(t->localPosition(), glm::vec3(2.f, 7.f, 0.f));
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, LoopKinds) {
    struct Case {
        LoopType type;
        int loops;
        float atLoopAndAHalf;  // x after 1.5 loops
        float atEnd;
        bool relative = false;
    };
    // A loop lasts 30 frames. Yoyo ends at 0 after an even number of loops and at 1 after an odd
    // one, while Incremental begins each loop where the last ended, so three loops reach 3. The
    // relative cases start at 0 and must therefore match the absolute ones.
    for (const Case& c :
         {Case{LoopType::Restart, 2, 0.5f, 1.f}, Case{LoopType::Yoyo, 2, 0.5f, 0.f},
          Case{LoopType::Yoyo, 3, 0.5f, 1.f}, Case{LoopType::Incremental, 3, 1.5f, 3.f},
          Case{LoopType::Restart, 2, 0.5f, 1.f, true},
          Case{LoopType::Incremental, 3, 1.5f, 3.f, true}}) {
        // Gives each case its own number in a failure message: loop type in the tens, loop count
        // in the units, 100 added when relative.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops + (c.relative ? 100 : 0));
        Transform* t = MakeObject();
        Calls calls;
        TweenHandle h = Tween::LocalMoveX(t, 1.f, 0.5f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .SetRelative(c.relative);
        Record(h, calls);
        world.StepFrames(30);
        EXPECT_EQ(calls.step, 1);
        EXPECT_EQ(calls.complete, 0);
        world.StepFrames(15);
        EXPECT_NEAR(t->localPosition().x, c.atLoopAndAHalf, 1e-3f);
        // 45 frames have gone by; this adds the rest of the second loop and 30 frames for each
        // loop beyond it, so the last step falls on the final frame.
        world.StepFrames(15 + 30 * (c.loops - 2));
        EXPECT_EQ(t->localPosition().x, c.atEnd);
        // The last loop counts as a step too, so step equals the loop count while complete is 1.
        EXPECT_EQ(calls.step, c.loops);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
    Transform* t = MakeObject();
    Calls calls;
    TweenHandle h =
        Tween::LocalMoveX(t, 1.f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Record(h, calls);
    world.StepSeconds(10.f);
    EXPECT_TRUE(h.IsActive());
    // 10 s over 0.25 s gives 40 finished loops. That is an even number, so the loop then under way
    // runs from 0 to 1, and completing it leaves x at 1.
    EXPECT_EQ(calls.step, 40);
    world.StepFrames(5);  // on the way back towards 0 (loop 41 is odd: backwards)
    h.Complete();         // finishes the loop under way
    EXPECT_EQ(t->localPosition().x, 1.f);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, RelativeAndSpeedBased) {
    Transform* a = MakeObject("A", {1.f, 2.f, 3.f});
    // Relative, so the vector is an offset: (1, 2, 3) plus (1, 0, 0) ends at (2, 2, 3).
    Tween::Move(a, {1.f, 0.f, 0.f}, 0.5f).SetRelative();
    Transform* b = MakeObject("B", {0.f, 0.f, 0.f});
    // 6 units at 3 units per second: two seconds.
    TweenHandle speed = Tween::Move(b, {0.f, 0.f, 6.f}, 3.f).SetSpeedBased().SetEase(Ease::Linear);
    world.StepFrames(30);
    EXPECT_EQ(a->position(), glm::vec3(2.f, 2.f, 3.f));
    // With SetSpeedBased the third argument of Move is a speed, and Duration reports the seconds
    // worked out from the distance. It is read here after the tween has started and its start
    // position is known.
    EXPECT_FLOAT_EQ(speed.Duration(), 2.f);
    EXPECT_NEAR(b->position().z, 1.5f, 1e-3f);
    world.StepFrames(89);
    EXPECT_TRUE(speed.IsActive());
    world.StepFrames(1);
    EXPECT_EQ(b->position(), glm::vec3(0.f, 0.f, 6.f));
    EXPECT_FALSE(speed.IsActive());
}

TEST_F(TweenTest, RelativeMovesOnOneObjectAddUp) {
    // The carried-item flight: a straight move plus a rise that peaks halfway.
    Transform* t = MakeObject();
    Tween::Move(t, {4.f, 0.f, 0.f}, 1.f).SetRelative().SetEase(Ease::Linear);
    Tween::Move(t, {0.f, 2.f, 0.f}, 0.5f).SetRelative().SetEase(Ease::OutSine);
    // The rise is over at frame 30 and the straight move goes on for 30 more. Its 2 units survive
    // only if each tween adds its own share to the position; writing start plus offset outright
    // would wipe out the other's work.
    world.StepFrames(60);
    EXPECT_NEAR(t->position().x, 4.f, 1e-4f);
    EXPECT_NEAR(t->position().y, 2.f, 1e-4f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Transform* t = MakeObject();
        Calls calls;
        TweenHandle h = Tween::Move(t, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetLoops(3);
        Record(h, calls);
        world.StepFrames(30);
        h.Kill(complete);
        EXPECT_FALSE(h.IsActive());
        const glm::vec3 where = t->position();
        // Without completion the object stays where frame 30 left it, at 5. With completion it
        // must be on 10 exactly, hence the zero tolerance.
        EXPECT_NEAR(where.x, complete ? 10.f : 5.f, complete ? 0.f : 1e-4f);
        world.StepFrames(120);
        EXPECT_EQ(t->position(), where);
        EXPECT_EQ(calls.complete, complete ? 1 : 0);
        // Completing ends the loop under way and the tween with it: of the three loops asked for,
        // one step is reported and the other two are dropped.
        EXPECT_EQ(calls.step, complete ? 1 : 0);
        EXPECT_EQ(calls.kill, 1);
        h.Kill(true);  // a stale handle does nothing
        EXPECT_EQ(calls.complete, complete ? 1 : 0);
    }
}

TEST_F(TweenTest, CompletingATweenStillInItsDelayStartsAndEndsIt) {
    Transform* t = MakeObject();
    t->SetLocalScale(glm::vec3(0.f));
    Calls calls;
    TweenHandle h = Tween::Scale(t, 1.f, 0.3f).SetDelay(2.f).SetId("pop");
    Record(h, calls);
    // No frame has been stepped, so the kill itself has to start the tween, put it on its end
    // value and complete it, despite the 2 s of delay still to run.
    EXPECT_EQ(Tween::KillById("pop", true), 1);
    EXPECT_EQ(t->localScale(), glm::vec3(1.f));
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, KillByIdFromInsideACallbackStopsOnlyThatId) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    Transform* c = MakeObject("C");
    Calls ca, cb;
    Record(Tween::MoveX(a, 1.f, 1.f).SetId("shake"), ca);
    Record(Tween::MoveY(b, 1.f, 1.f).SetId("shake"), cb);
    int seen = 0;
    Tween::MoveZ(c, 1.f, 1.f).SetId("other").OnUpdate([&] {
        if (++seen == 10) {
            // The count covers both tweens with the id, though they belong to different objects
            // and the manager is in the middle of its pass.
            EXPECT_EQ(Tween::KillById("shake"), 2);
        }
    });
    world.StepFrames(10);
    // Taken after the frame in which the kill happened, so the comparison below holds whether or
    // not a moved earlier in that same frame.
    const float ax = a->position().x;
    world.StepFrames(60);
    EXPECT_EQ(a->position().x, ax);
    EXPECT_EQ(ca.complete + cb.complete, 0);
    EXPECT_EQ(ca.kill + cb.kill, 2);
    EXPECT_EQ(c->position().z, 1.f);
    EXPECT_EQ(tweens.CountById("shake"), 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetTakesTheObjectsTransformAndComponents) {
    Transform* t = MakeObject();
    auto* image = t->gameObject()->AddComponent<FakeImage>();
    Transform* other = MakeObject("Other");
    Tween::Scale(t, 2.f, 1.f);
    Tween::Fade(image, 0.f, 1.f);
    TweenHandle keep = Tween::Scale(other, 2.f, 1.f);
    // Declared before it is assigned because the callback captures it by reference and kills the
    // very tween it runs in. The assignment is done before the first frame can call it.
    TweenHandle killer;
    killer = Tween::Value(
                 0.f, 1.f, [](float) {}, 1.f)
                 .OnUpdate([&] {
                     // Asked for the game object, the kill finds the scale on its transform and
                     // the fade on its component. The value tween running this callback has no
                     // target set and is not counted.
                     EXPECT_EQ(Tween::KillByTarget(t->gameObject(), true), 2);
                     killer.Kill();
                 });
    world.StepFrames(1);
    EXPECT_EQ(t->localScale(), glm::vec3(2.f));
    EXPECT_EQ(image->alpha(), 0.f);
    EXPECT_FALSE(Tween::IsTweening(t->gameObject()));
    EXPECT_TRUE(keep.IsActive());
    EXPECT_FALSE(killer.IsActive());
}

TEST_F(TweenTest, KillAllFromInsideACallbackIsSafe) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        // Sized up front, since Record keeps references to the elements and a growing vector would
        // move them.
        std::vector<Calls> calls(20);
        std::vector<TweenHandle> handles;
        for (int i = 0; i < 20; ++i) {
            // Durations run from 1 s to 2.9 s, so at frame 60 the first tween alone finishes by
            // itself and the other 19 are still under way when it does.
            TweenHandle h = Tween::Move(MakeObject(), {1.f, 0.f, 0.f}, 1.f + 0.1f * i);
            Record(h, calls[i]);
            handles.push_back(h);
        }
        // The first to finish ends all the others, itself included, mid-callback.
        handles[0].OnComplete([&, complete] {
            // Counted by hand because this callback replaces the one Record set. The total must
            // stay 1 even when KillAll(true) reaches the tween that is already completing.
            ++calls[0].complete;
            Tween::KillAll(complete);
            Tween::Move(MakeObject("Late"), {1.f, 1.f, 1.f}, 0.5f);  // started after: survives
        });
        world.StepFrames(60);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(calls[i].complete, (i == 0 || complete) ? 1 : 0) << i;
            EXPECT_EQ(calls[i].kill, 1) << i;
            EXPECT_FALSE(handles[i].IsActive());
        }
        // The one left is the late move. It lasts 0.5 s, so the 30 frames that follow finish it.
        EXPECT_EQ(tweens.ActiveCount(), 1);
        world.StepFrames(30);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    Transform* t = MakeObject();
    auto* image = t->gameObject()->AddComponent<FakeImage>();
    Calls move, fade, value;
    TweenHandle hm = Tween::Move(t, {5.f, 0.f, 0.f}, 1.f);
    TweenHandle hf = Tween::Fade(image, 0.f, 1.f);
    float written = 0.f;
    // A value tween writes through a callback and has no object of its own; SetTarget ties its
    // life to the game object, so it ends with it like the other two.
    TweenHandle hv = Tween::Value(
                         0.f, 1.f, [&written](float v) { written = v; }, 1.f)
                         .SetTarget(t->gameObject());
    Record(hm, move);
    Record(hf, fade);
    Record(hv, value);
    world.StepFrames(10);
    world.Destroy(t->gameObject());
    world.StepFrames(1);  // the destroy lands at the end of this frame
    // The snapshot waits until the frame that carries out the destroy is over, because the tween
    // may still update during that frame.
    const Calls before = value;
    const float last = written;
    world.StepFrames(100);
    for (const Calls* c : {&move, &fade, &value}) {
        EXPECT_EQ(c->complete, 0);
        // Losing the target counts neither as completion nor as a kill, so game code can't rely on
        // OnKill for clean-up in this case.
        EXPECT_EQ(c->kill, 0);
    }
    EXPECT_EQ(value.update, before.update);
    EXPECT_EQ(written, last);
    EXPECT_FALSE(hm.IsActive());
    EXPECT_FALSE(hf.IsActive());
    EXPECT_FALSE(hv.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillingWithCompletionAfterTheTargetWentTouchesNothing) {
    Transform* t = MakeObject();
    Calls calls;
    Record(Tween::Move(t, {5.f, 0.f, 0.f}, 1.f).SetId("gone"), calls);
    world.DestroyImmediate(t->gameObject());
    // No pass has run since the object went, so the tween is still found and counted, but asking
    // for completion must neither write to the transform nor call back.
    EXPECT_EQ(Tween::KillById("gone", true), 1);
    Tween::KillAll(true);
    world.StepFrames(2);
    EXPECT_EQ(calls.complete + calls.kill + calls.update, 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    Transform* scaled = MakeObject("S");
    Transform* real = MakeObject("R");
    Tween::MoveX(scaled, 1.f, 1.f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on the unscaled clock, so it covers half its way in 30
    // frames while the scaled one stands still.
    Tween::MoveX(real, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.f);
    world.StepFrames(30);
    EXPECT_EQ(scaled->position().x, 0.f);
    EXPECT_NEAR(real->position().x, 0.5f, 1e-3f);
    world.StepFrames(30);
    EXPECT_EQ(real->position().x, 1.f);
    Time::SetTimeScale(2.f);
    // At double speed 15 frames make 0.5 s of game time. The frozen tween resumes from 0 and is
    // halfway; time spent at scale 0 is not made up.
    world.StepFrames(15);
    EXPECT_NEAR(scaled->position().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, PauseAndPlay) {
    Transform* t = MakeObject();
    TweenHandle h = Tween::MoveX(t, 1.f, 1.f).SetEase(Ease::Linear);
    world.StepFrames(30);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    world.StepFrames(30);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-3f);
    h.Play();
    world.StepFrames(30);
    // The 30 paused frames don't count towards the duration: 30 before and 30 after make up the
    // full second.
    EXPECT_EQ(t->position().x, 1.f);
}

TEST_F(TweenTest, PunchSwingsAndReturnsToTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (const Case& c : {Case{10, 1.f}, Case{0, 0.f}, Case{8, 0.5f}}) {
        SCOPED_TRACE(c.vibrato);
        Transform* t = MakeObject();
        t->SetLocalScale(glm::vec3(1.f));
        TweenHandle h = Tween::PunchScale(t, glm::vec3(0.2f), 0.5f, c.vibrato, c.elasticity);
        float highest = 1.f, lowest = 1.f;
        // Samples 29 of the 30 frames and leaves out the last, which has to bring the scale back
        // to exactly 1.
        for (int i = 0; i < 29; ++i) {
            world.StepFrames(1);
            highest = std::max(highest, t->localScale().x);
            lowest = std::min(lowest, t->localScale().x);
        }
        EXPECT_GT(highest, 1.15f);
        // The punch adds at most its 0.2 to the starting scale of 1. With some elasticity it also
        // swings below the start; with none it stays above.
        EXPECT_LE(highest, 1.2f + 1e-4f);
        if (c.elasticity == 0.f) {
            EXPECT_GE(lowest, 1.f - 1e-5f);  // swells once, never shrinks below the start
        } else {
            EXPECT_LT(lowest, 1.f);
        }
        world.StepFrames(1);
        EXPECT_EQ(t->localScale(), glm::vec3(1.f));
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, PunchRotationAndPositionComeBack) {
    Transform* t = MakeObject();
    t->SetLocalEulerAngles({0.f, -30.f, 0.f});
    const glm::quat start = t->localRotation();
    t->SetLocalPosition({1.f, 2.f, 3.f});
    Tween::PunchRotation(t, {0.f, 60.f, 0.f}, 2.f, 0, 0.f).SetEase(Ease::InOutSine);
    Tween::PunchPosition(t, {0.f, 0.5f, 0.f}, 1.f, 10, 1.f);
    // One second ends the position punch but is only half of the 2 s rotation punch. With no
    // vibrato that is its furthest point: -30 plus 60 gives 30 degrees.
    world.StepFrames(60);
    EXPECT_EQ(t->localPosition(), glm::vec3(1.f, 2.f, 3.f));
    EXPECT_NEAR(Angle(t->localRotation(), Euler(0.f, 30.f, 0.f)), 0.f, 0.1f);  // the peak
    world.StepFrames(60);
    EXPECT_NEAR(Angle(t->localRotation(), start), 0.f, 1e-2f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturns) {
    const glm::vec3 start(5.f, 0.f, 0.f);
    const glm::vec3 strength(1.f, 2.f, 0.5f);
    for (bool fadeOut : {true, false}) {
        SCOPED_TRACE(fadeOut);
        Transform* t = MakeObject("S", start);
        TweenHandle h = Tween::ShakePosition(t, 1.f, strength, 20, 90.f, fadeOut);
        glm::vec3 reach(0.f);
        int moved = 0;
        for (int i = 0; i < 59; ++i) {
            world.StepFrames(1);
            glm::vec3 offset = glm::abs(t->localPosition() - start);
            // The limit holds for each axis by itself, with a strength of 1, 2 and 0.5, and not
            // for the length of the offset.
            for (int k = 0; k < 3; ++k) EXPECT_LE(offset[k], strength[k] + 1e-4f) << k;
            reach = glm::max(reach, offset);
            if (offset != glm::vec3(0.f)) ++moved;
        }
        // Together with the reach below, this keeps a shake that barely moves from passing the
        // upper limits.
        EXPECT_GT(moved, 50);
        EXPECT_GT(reach.y, 0.5f);  // it does use its room
        world.StepFrames(1);
        EXPECT_EQ(t->localPosition(), start);
        EXPECT_FALSE(h.IsActive());
    }
    Transform* r = MakeObject("R");
    Tween::ShakeRotation(r, 0.5f, glm::vec3(0.f, 0.f, 20.f));
    world.StepFrames(15);
    EXPECT_GT(Angle(r->localRotation(), kIdentity), 0.5f);
    world.StepFrames(15);
    EXPECT_NEAR(Angle(r->localRotation(), kIdentity), 0.f, 1e-2f);
}

TEST_F(TweenTest, RotationsTravelTheWayAsked) {
    Transform* spin = MakeObject("Spin");
    // A full turn about the vertical axis, relative, at 90 degrees a second.
    Tween::Rotate(spin, glm::vec3(0.f, 360.f, 0.f), 90.f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetSpeedBased()
        .SetEase(Ease::Linear);
    Transform* fast = MakeObject("Fast");
    Tween::LocalRotate(fast, Euler(0.f, 270.f, 0.f), 1.f).SetEase(Ease::Linear);
    world.StepFrames(60);
    EXPECT_NEAR(glm::distance(spin->forward(), kRight), 0.f, 1e-3f);  // a quarter turn
    // The short way to 270 is -90: the forward swings through -x, never +x.
    EXPECT_NEAR(glm::distance(fast->forward(), kLeft), 0.f, 1e-3f);
    // 360 degrees at 90 a second take 4 s, or 240 frames with the 60 already stepped. The turn
    // ends in the pose it began in, so the quarter turn checked above is what shows that it moved.
    world.StepFrames(180);
    EXPECT_NEAR(Angle(spin->rotation(), kIdentity), 0.f, 1e-2f);
}

TEST_F(TweenTest, ValueAndFadeTweens) {
    float f = -1.f;
    glm::vec3 v(0.f);
    engine::Color col;
    Tween::Value(
        2.f, 4.f, [&f](float x) { f = x; }, 0.5f)
        .SetEase(Ease::Linear);
    Tween::Value(
        glm::vec3(0.f), glm::vec3(1.f, 2.f, 3.f), [&v](glm::vec3 x) { v = x; }, 0.5f);
    Tween::Value(
        engine::Color(0, 0, 0, 0), engine::Color(1, 0.5f, 0, 1),
        [&col](engine::Color c) { col = c; }, 0.5f);
    auto* image = MakeObject()->gameObject()->AddComponent<FakeImage>();
    Tween::Fade(image, 0.25f, 0.5f);
    Tween::ColorTo(image, engine::Color(0.f, 1.f, 0.f, 0.5f), 0.5f);
    world.StepFrames(15);
    // Only this tween is checked midway, because it alone sets a linear ease: halfway from 2 to 4
    // is 3.
    EXPECT_NEAR(f, 3.f, 1e-3f);
    world.StepFrames(15);
    EXPECT_EQ(f, 4.f);
    EXPECT_EQ(v, glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(col.g, 0.5f);
    EXPECT_EQ(col.a, 1.f);
    EXPECT_EQ(image->alpha(), 0.25f);
    EXPECT_EQ(image->color().g, 1.f);
    EXPECT_EQ(image->color().r, 0.f);
}

TEST_F(TweenTest, ACurveEaseThatGoesOutAndBackEndsAtTheStart) {
    // The wall's knock-back: a relative move eased by a curve that rises and falls back.
    AnimationCurve outAndBack{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}};
    Transform* t = MakeObject("Wall", {0.f, 0.f, 10.f});
    Tween::Move(t, {0.f, 0.f, -0.5f}, 0.1f).SetRelative().SetEase(outAndBack);
    // Three of six frames put the curve at its peak of 1, so z is 10 - 0.5 = 9.5. At the end the
    // curve gives 0, and the move must follow it back to 10 rather than finish on its offset.
    world.StepFrames(3);
    EXPECT_NEAR(t->position().z, 9.5f, 1e-3f);
    world.StepFrames(3);
    EXPECT_NEAR(t->position().z, 10.f, 1e-4f);
}

TEST_F(TweenTest, JumpArcsAndLands) {
    Transform* t = MakeObject();
    Tween::Jump(t, {4.f, 0.f, 0.f}, 2.f, 1, 1.f).SetEase(Ease::Linear);
    world.StepFrames(30);
    // Halfway through a single jump is the top of the arc, at the full height of 2; the landing is
    // then compared exactly.
    EXPECT_NEAR(t->position().y, 2.f, 1e-3f);
    world.StepFrames(30);
    EXPECT_EQ(t->position(), glm::vec3(4.f, 0.f, 0.f));
}

TEST_F(TweenTest, BadInputIsLoggedAndNeverCrashes) {
    LogCapture log;
    // A null target yields a handle that takes the chained setters and the kill without effect.
    // The log is counted after those calls and must hold a single error about it.
    TweenHandle none = Tween::Move(nullptr, glm::vec3(1.f), 1.f).SetEase(Ease::OutQuad).SetId("x");
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);
    EXPECT_EQ(log.Count(LogLevel::Error, "null"), 1);

    Transform* t = MakeObject();
    Calls calls;
    Record(Tween::Move(t, {1.f, 0.f, 0.f}, -2.f), calls);
    EXPECT_EQ(log.Count(LogLevel::Warning, "duration"), 1);
    world.StepFrames(1);
    EXPECT_EQ(t->position().x, 1.f);  // ends at once, on its end value
    EXPECT_EQ(calls.complete, 1);

    // A tiny loop on a long frame neither hangs nor ends an endless tween.
    TweenHandle tiny = Tween::MoveY(t, 1.f, 1e-6f).SetLoops(-1);
    world.Frame(1.f);
    EXPECT_TRUE(tiny.IsActive());
    TweenHandle stale;
    stale.Kill();
    EXPECT_EQ(Tween::KillById("never-used"), 0);
}

TEST_F(TweenTest, EndedTweensAreRecycled) {
    Transform* t = MakeObject();
    // Warm-up: 300 moves of 6 frames each are all over within the 10 frames stepped, so the pool
    // grows to what one round needs.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) Tween::Move(t, glm::vec3(float(i)), 0.1f).SetId("churn");
        world.StepFrames(10);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
    const std::size_t capacity = tweens.PoolCapacity();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 300; ++i) Tween::Move(t, glm::vec3(float(i)), 0.1f).SetId("churn");
        world.StepFrames(10);
    }
    // Five more rounds start 1500 tweens, yet the pool keeps its size as long as ended slots are
    // used again.
    EXPECT_EQ(tweens.PoolCapacity(), capacity);
    // A handle to a recycled slot does not reach the tween that took the slot over.
    TweenHandle old = Tween::Move(t, glm::vec3(1.f), 0.1f);
    old.Kill();
    // Gives the manager a pass after the kill, so the slot can be free again by the time the next
    // tween asks for one.
    world.StepFrames(1);
    TweenHandle fresh = Tween::Move(t, glm::vec3(2.f), 0.1f);
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

// Plain moves are stepped in runs; a callback in the middle of a run must still see (and
// change) the tweens after it before they move, and every move keeps its own ease and clock.
TEST_F(TweenTest, ACallbackAmongManyMovesActsBeforeTheMovesAfterIt) {
    const Ease eases[] = {Ease::Linear, Ease::InOutSine, Ease::OutQuad, Ease::InCubic,
                          Ease::OutBack};
    constexpr int kCount = 40;
    std::vector<Transform*> objects;
    std::vector<TweenHandle> handles;
    std::vector<float> durations;
    for (int k = 0; k < kCount; ++k) {
        objects.push_back(MakeObject("T" + std::to_string(k)));
        // Lengths differ from tween to tween, and the shortest is 2 s, so none finishes by itself
        // within the 60 frames stepped.
        durations.push_back(2.f + 0.01f * static_cast<float>(k));
        handles.push_back(
            Tween::MoveX(objects.back(), 1.f, durations.back()).SetEase(eases[k % 5]));
    }
    int updates = 0;
    handles[20].OnUpdate([&] {
        if (++updates == 30) {
            handles[22].Pause();
            handles[25].Kill();
        }
    });
    // Adds the frame time up step by step, as a running clock does, because a single
    // multiplication could round differently and the comparison allows only 1e-6.
    auto expected = [&](int k, int frames) {
        float elapsed = 0.f;
        for (int f = 0; f < frames; ++f) elapsed += Time::deltaTime();
        return EvaluateEase(eases[k % 5], std::clamp(elapsed / durations[k], 0.f, 1.f));
    };
    world.StepFrames(1);
    ASSERT_GT(Time::deltaTime(), 0.f);
    const int firstFrame = updates;  // the pass that started them moved them too
    ASSERT_EQ(firstFrame, 1);
    world.StepFrames(59);
    for (int k = 0; k < kCount; ++k) {
        SCOPED_TRACE(k);
        // The callback of tween 20 acts in frame 30, before 22 and 25 have had their turn, so both
        // keep the position of frame 29.
        const int frames = (k == 22 || k == 25) ? 29 : 60;
        EXPECT_NEAR(objects[k]->position().x, expected(k, frames), 1e-6f);
    }
    // Shows that the check above can tell frame 29 from frame 30: one frame moves this tween by
    // about 0.01, far more than the tolerance.
    EXPECT_GT(std::abs(objects[22]->position().x - expected(22, 30)), 1e-4f);
    EXPECT_FALSE(handles[25].IsActive());
    // The paused tween still counts as active and the killed one doesn't, which leaves 39 of 40.
    EXPECT_EQ(tweens.ActiveCount(), kCount - 1);
}
