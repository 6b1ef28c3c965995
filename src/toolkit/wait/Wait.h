// One timed callback of the wait scheduler: after Duration seconds call OnEndAction, with
// optional per-tick callbacks, repeats and evenly spaced steps within the run.
//
//   Wait::JustWait(0.5f).OnComplete([this] { Respawn(); });
//   Wait* blink = &Wait::JustWait(1.f, 5).OnStepPlay([this] { Blink(); }).SetRepeat(-1);
//   KorvelWait::Kill(blink);
//
// The scheduler owns every wait. A handle kept by the caller may pause, resume or kill the
// wait while it runs; once the wait has finished it is reset and reused for a later wait,
// so the handle must not be used any more (clear it in the end callback).
#pragma once

#include "engine/core/InplaceFunction.h"

class KorvelWait;
class WaitSequence;

class Wait {
public:
    // Callbacks keep their captures inline: no heap per wait.
    using Action = engine::InplaceFunction<void(), 48>;
    using UpdateAction = engine::InplaceFunction<void(float), 48>;

    // A wait of that length with a no-op update callback, active at once.
    static Wait& JustWait(float duration);
    // As above, with steps at 0, DoStep, 2*DoStep ... up to the full duration
    // (DoStep = duration / (stepCount - 1)); stepCount must be at least 2.
    static Wait& JustWait(float duration, int stepCount);

    int ID = 0;  // group number within a sequence (0 outside any sequence)
    bool IsSequence = false;
    bool IsSequencePart = false;  // only its sequence ticks it
    float Duration = 0.f;
    float DurationLeft = 0.f;
    UpdateAction OnUpdateAction;  // each tick that does not end the run, with DurationLeft
    Action OnEndAction;           // at the end of every run
    Action OnStepPlayAction;      // at each step
    Action OnPlayAction;          // each tick that does not end the run, before OnUpdateAction
    Action OnStartAction;         // at the start of a run
    bool IsActive = false;        // ticking; false = paused or killed
    bool IsCanceled = false;      // killed; removed at the end of the next pass
    bool IsFixedUpdate = false;   // ticked in the physics-step pass instead of the frame pass
    bool IsUseStep = false;
    float DoStep = 0.f;       // spacing of steps, seconds
    float CurrentStep = 0.f;  // steps fired in the present run
    int StepCount = 0;
    bool IsRepeat = false;
    int RepeatsLeft = 0;  // further runs after the present one; -1 = for ever
    bool IsOnPlay = false;
    int SingularID = 0;
    bool IsSingular = false;
    bool IsOnStart = false;

    // Set-up, chainable. Each returns this wait.
    Wait& OnComplete(Action action);
    // Needs steps (JustWait with a step count); otherwise logs and changes nothing.
    Wait& OnStepPlay(Action action);
    Wait& OnPlay(Action action);
    Wait& OnStart(Action action);
    // count runs in all; -1 = for ever. 0 counts as a single run.
    Wait& SetRepeat(int count);
    // Only one living wait may hold an id: if another holds it, this wait is killed at once.
    Wait& MakeSingular(int id);
    Wait& RunOnFixedUpdate();
    Wait& Play();
    Wait& Pause();  // keeps the remaining time

    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait() = default;

protected:
    Wait() = default;

    // The scheduler's removal step: releases the singular id and clears the callbacks and
    // the run state.
    void Reset();

private:
    friend class KorvelWait;
    friend class WaitSequence;

    // Back to a newly made wait, before reuse.
    void Clear();
    void ReleaseSingular();

    WaitSequence* owner_ = nullptr;  // the sequence this wait is a part of
    bool isMarked_ = false;          // marked for removal at the end of the running pass
    bool isSequenceObject_ = false;  // storage kind, survives Reset
};
