/*
 * Creates waits and sets them up by writing fields that the scheduler reads on its passes; no
 * setter here runs a callback. The objects come from KorvelWait, which calls Reset when it removes
 * one and Clear before using it again. The singular id is also recorded in the scheduler's own
 * list, so taking and releasing it must stay paired.
 */
#include "toolkit/wait/Wait.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.h"
#include "toolkit/wait/KorvelWait.h"

Wait& Wait::JustWait(float duration) {
    return KorvelWait::CreateWait(duration, [](float) {});
}

Wait& Wait::JustWait(float duration, int stepCount) {
    if (stepCount < 2) {
        engine::LogError(fmt::format(
            "Wait.JustWait: step count must be at least 2, got {}; the wait runs without steps",
            stepCount));
        return JustWait(duration);
    }
    Wait& wait = JustWait(duration);
    wait.StepCount = stepCount;
    wait.CurrentStep = 0.f;
    // The first step falls at 0, so n steps span n - 1 gaps: 1 second with 5 steps gives 0.25.
    wait.DoStep = duration / static_cast<float>(stepCount - 1);
    return wait;
}

Wait& Wait::OnComplete(Action action) {
    OnEndAction = std::move(action);
    return *this;
}

Wait& Wait::OnStepPlay(Action action) {
    if (DoStep > 0.f) {
        OnStepPlayAction = std::move(action);
        IsUseStep = true;
    } else {
        engine::LogError("step sayısı belirlenmeli");
    }
    return *this;
}

Wait& Wait::OnPlay(Action action) {
    OnPlayAction = std::move(action);
    IsOnPlay = true;
    return *this;
}

Wait& Wait::OnStart(Action action) {
    OnStartAction = std::move(action);
    IsOnStart = true;
    return *this;
}

Wait& Wait::SetRepeat(int count) {
    // RepeatsLeft excludes the present run: a count of 3 stores 2, which StepWait lowers to 0 over
    // the next two runs.
    IsRepeat = true;
    // SetRepeat(0) means no further run, not "for ever": only -1 repeats without end.
    RepeatsLeft = count == -1 ? -1 : (count > 0 ? count - 1 : 0);
    return *this;
}

Wait& Wait::MakeSingular(int id) {
    // Without this return the wait would find its own id in the list and kill itself.
    if (IsSingular && SingularID == id) return *this;
    if (KorvelWait::HoldsSingular(id)) {
        KorvelWait::Kill(this);
        return *this;
    }
    ReleaseSingular();
    IsSingular = true;
    SingularID = id;
    KorvelWait::AddSingular(id);
    return *this;
}

Wait& Wait::RunOnFixedUpdate() {
    IsFixedUpdate = true;
    return *this;
}

Wait& Wait::Play() {
    IsActive = true;
    return *this;
}

Wait& Wait::Pause() {
    IsActive = false;
    return *this;
}

// The id is given back once only: a wait that finished has already released it, and a new
// wait may hold the same id by the time this one is reset.
void Wait::ReleaseSingular() {
    if (!IsSingular) return;
    KorvelWait::RemoveSingular(SingularID);
    IsSingular = false;
}

// isSequenceObject_ is left alone because KorvelWait::WaitSequence sets it only on a newly made
// object, not on a reused one.
void Wait::Reset() {
    ReleaseSingular();
    OnUpdateAction = nullptr;
    OnEndAction = nullptr;
    OnStepPlayAction = nullptr;
    OnPlayAction = nullptr;
    OnStartAction = nullptr;
    ID = 0;
    IsSequence = false;
    IsSequencePart = false;
    IsActive = false;
    IsCanceled = false;
    IsFixedUpdate = false;
    IsUseStep = false;
    IsRepeat = false;
    IsOnPlay = false;
    IsOnStart = false;
    RepeatsLeft = 0;
    Duration = 0.f;
    DurationLeft = 0.f;
    DoStep = 0.f;
    CurrentStep = 0.f;
}

void Wait::Clear() {
    Reset();
    StepCount = 0;
    SingularID = 0;
    owner_ = nullptr;
    isMarked_ = false;
}
