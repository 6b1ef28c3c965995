#include "toolkit/wait/KorvelWait.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

struct SchedulerState {
    bool exists = false;
    bool isUseTimeScale = true;
    bool inPass = false;
    bool passIsFixed = false;
    int activeWaitCount = 0;
    int pooledWaitCount = 0;
    std::vector<int> singularIds;
    std::vector<Wait*> activeWaits;  // creation order, sequence parts included
    std::vector<Wait*> deletedWaits;
    std::vector<Wait*> deletedFixedWaits;
    std::vector<Wait*> poolOfWaits;  // reset plain waits, reused by CreateWait
    std::vector<WaitSequence*> freeSequences;
    std::vector<Wait*> groupScratch;  // the running group of the sequence being stepped
    // Owners of every wait ever made; waits are reused, never freed before ResetAll.
    std::vector<std::unique_ptr<Wait>> waitStorage;
    std::vector<std::unique_ptr<WaitSequence>> sequenceStorage;
};

SchedulerState& WaitStore() {
    static SchedulerState state;
    return state;
}

}  // namespace

void (*KorvelWait::onFirstNeed)() = nullptr;

void KorvelWait::EnsureScheduler() {
    SchedulerState& s = WaitStore();
    if (s.exists) return;
    s.exists = true;  // first, so a hook that creates waits does not call itself again
    if (onFirstNeed) onFirstNeed();
}

Wait& KorvelWait::CreateWait(float duration, Wait::UpdateAction onUpdate) {
    EnsureScheduler();
    SchedulerState& s = WaitStore();
    Wait* wait;
    if (!s.poolOfWaits.empty()) {
        wait = s.poolOfWaits.back();
        s.poolOfWaits.pop_back();
        wait->Clear();
    } else {
        s.waitStorage.push_back(std::unique_ptr<Wait>(new Wait()));
        wait = s.waitStorage.back().get();
    }
    wait->Duration = duration;
    wait->DurationLeft = duration;
    wait->OnUpdateAction = std::move(onUpdate);
    wait->IsActive = true;
    s.activeWaits.push_back(wait);
    return *wait;
}

::WaitSequence& KorvelWait::WaitSequence() {
    EnsureScheduler();
    SchedulerState& s = WaitStore();
    ::WaitSequence* sequence;
    if (!s.freeSequences.empty()) {
        sequence = s.freeSequences.back();
        s.freeSequences.pop_back();
        sequence->Clear();
    } else {
        s.sequenceStorage.push_back(std::unique_ptr<::WaitSequence>(new ::WaitSequence()));
        sequence = s.sequenceStorage.back().get();
        sequence->isSequenceObject_ = true;
    }
    sequence->IsSequence = true;
    sequence->IsActive = false;
    s.activeWaits.push_back(sequence);
    return *sequence;
}

void KorvelWait::Kill(Wait* wait) {
    if (!wait) return;
    if (wait->isSequenceObject_ && wait->IsSequence) {
        auto* sequence = static_cast<::WaitSequence*>(wait);
        for (Wait* part : sequence->sequencedWaits) {
            if (part->ID == sequence->currentID) {
                part->IsActive = false;
                part->IsCanceled = true;
            }
        }
        // The later groups never start because the sequence stops; they are removed with it.
    }
    wait->IsActive = false;
    wait->IsCanceled = true;
}

void KorvelWait::KillAll() {
    SchedulerState& s = WaitStore();
    if (!s.exists) return;
    for (std::size_t i = 0; i < s.activeWaits.size(); ++i) Kill(s.activeWaits[i]);
}

void KorvelWait::UseTimeScale(bool use) {
    WaitStore().isUseTimeScale = use;
}
bool KorvelWait::IsUseTimeScale() {
    return WaitStore().isUseTimeScale;
}

bool KorvelWait::HoldsSingular(int id) {
    const auto& ids = WaitStore().singularIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void KorvelWait::AddSingular(int id) {
    WaitStore().singularIds.push_back(id);
}

void KorvelWait::RemoveSingular(int id) {
    auto& ids = WaitStore().singularIds;
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
}

void KorvelWait::Mark(Wait& wait) {
    if (wait.isMarked_) return;
    wait.isMarked_ = true;
    SchedulerState& s = WaitStore();
    (s.inPass && s.passIsFixed ? s.deletedFixedWaits : s.deletedWaits).push_back(&wait);
}

void KorvelWait::RunPass(bool isFixed) {
    SchedulerState& s = WaitStore();
    if (s.inPass) {
        engine::LogError("KorvelWait.RunPass: called from a wait callback during a pass; ignored");
        return;
    }
    s.activeWaitCount = static_cast<int>(s.activeWaits.size());
    s.pooledWaitCount = static_cast<int>(s.poolOfWaits.size());
    if (s.poolOfWaits.size() == PoolWarningSize) engine::LogError("Pooled Wait 512'yi aştı!!!!!!");

    using engine::Time;
    float deltaTime;
    if (isFixed) {
        // A physics step is already a step of scaled game time: the time scale changes how
        // many steps a frame holds, not their length. Scaling it again would run fixed-step
        // waits at the square of the scale. In real time a step lasts its length over the
        // scale (at scale 0 no step runs at all).
        const float step = Time::fixedDeltaTime();
        const float scale = Time::timeScale();
        deltaTime = s.isUseTimeScale || scale <= 0.f ? step : step / scale;
    } else {
        deltaTime = s.isUseTimeScale ? Time::deltaTime() : Time::unscaledDeltaTime();
    }

    s.inPass = true;
    s.passIsFixed = isFixed;
    // By index with the length read anew: waits created by callbacks run in this pass.
    for (std::size_t i = 0; i < s.activeWaits.size(); ++i) {
        Wait* wait = s.activeWaits[i];
        if (wait->IsFixedUpdate != isFixed) continue;
        if (wait->IsCanceled) Mark(*wait);
        if (wait->IsSequence && wait->isSequenceObject_) {
            StepSequence(static_cast<::WaitSequence&>(*wait), deltaTime);
        } else if (!wait->IsSequencePart) {
            StepWait(*wait, nullptr, deltaTime);
        }
    }
    RemoveMarked(isFixed ? s.deletedFixedWaits : s.deletedWaits);
    s.inPass = false;
}

void KorvelWait::StepSequence(::WaitSequence& sequence, float deltaTime) {
    if (!sequence.IsActive) return;
    // A copy of the group: parts that finish leave sequencedWaits while the group is walked,
    // and parts added by callbacks wait for the next tick.
    std::vector<Wait*>& group = WaitStore().groupScratch;
    sequence.CurrentWaits(group);
    if (group.empty()) {
        if (sequence.currentID < sequence.lastID) {
            sequence.currentID += 1;
            sequence.CurrentWaits(group);
        } else {
            Mark(sequence);
            return;
        }
    }
    for (std::size_t i = 0; i < group.size(); ++i) StepWait(*group[i], &sequence, deltaTime);
}

// After each callback: a wait killed by its own callback runs nothing more.
void KorvelWait::StepWait(Wait& wait, ::WaitSequence* sequence, float deltaTime) {
    if (!wait.IsActive) return;

    if (wait.IsOnStart && wait.Duration - wait.DurationLeft < 0.001f && wait.OnStartAction) {
        wait.OnStartAction();
        if (wait.IsCanceled) return;
    }

    wait.DurationLeft -= deltaTime;

    if (wait.IsUseStep && wait.DoStep * wait.CurrentStep <= wait.Duration - wait.DurationLeft) {
        if (wait.DoStep >= StepTimeDefault) {
            // At most one step per tick: late steps catch up one per tick.
            wait.CurrentStep += 1.f;
            if (wait.OnStepPlayAction) wait.OnStepPlayAction();
            if (wait.IsCanceled) return;
        } else if (wait.CurrentStep < static_cast<float>(wait.StepCount)) {
            // Steps closer than a frame fire in a burst of about a frame's worth.
            for (int j = 1;; ++j) {
                wait.CurrentStep += 1.f;
                if (wait.OnStepPlayAction) wait.OnStepPlayAction();
                if (wait.IsCanceled) return;
                if (static_cast<float>(j - 1) * wait.DoStep >= StepTimeDefault ||
                    wait.CurrentStep >= static_cast<float>(wait.StepCount)) {
                    break;
                }
            }
        }
    }

    if (wait.DurationLeft <= 0.f) {
        if (wait.OnEndAction) {
            // Called from a local so that the callback may set a new end callback on its
            // own (repeating) wait without destroying itself mid-call.
            Wait::Action onEnd = std::move(wait.OnEndAction);
            onEnd();
            if (!wait.OnEndAction) wait.OnEndAction = std::move(onEnd);
        }
        // Killed by its own end callback: no further run; it finishes now.
        if (!wait.IsCanceled && wait.IsRepeat && (wait.RepeatsLeft > 0 || wait.RepeatsLeft == -1)) {
            if (wait.RepeatsLeft > 0) wait.RepeatsLeft -= 1;
            wait.DurationLeft = wait.Duration;  // the overshoot of the run is dropped
            if (wait.IsUseStep) wait.CurrentStep = 0.f;
            return;
        }
        if (sequence && wait.IsSequencePart) {
            sequence->RemovePart(&wait);
            wait.owner_ = nullptr;
        }
        wait.ReleaseSingular();
        Mark(wait);
        return;
    }

    if (wait.IsOnPlay && wait.OnPlayAction) {
        wait.OnPlayAction();
        if (wait.IsCanceled) return;
    }
    if (wait.OnUpdateAction) wait.OnUpdateAction(wait.DurationLeft);
}

void KorvelWait::RemoveMarked(std::vector<Wait*>& marked) {
    if (marked.empty()) return;
    SchedulerState& s = WaitStore();
    // A removed sequence takes its unfinished parts with it (later groups, groups that were
    // never reached), so none of them is left behind in ActiveWaits.
    for (std::size_t i = 0; i < marked.size(); ++i) {
        Wait* wait = marked[i];
        if (!wait->isSequenceObject_) continue;
        for (Wait* part : static_cast<::WaitSequence*>(wait)->sequencedWaits) {
            if (!part->isMarked_) {
                part->isMarked_ = true;
                marked.push_back(part);
            }
        }
    }
    // A part removed on its own (killed) leaves its sequence, so its group can finish.
    for (Wait* wait : marked) {
        if (wait->owner_ && !wait->owner_->isMarked_) wait->owner_->RemovePart(wait);
    }
    s.activeWaits.erase(std::remove_if(s.activeWaits.begin(), s.activeWaits.end(),
                                       [](const Wait* w) { return w->isMarked_; }),
                        s.activeWaits.end());
    for (Wait* wait : marked) {
        if (wait->isSequenceObject_) {
            auto* sequence = static_cast<::WaitSequence*>(wait);
            sequence->Reset();
            s.freeSequences.push_back(sequence);
        } else {
            wait->Reset();
            s.poolOfWaits.push_back(wait);
        }
        wait->owner_ = nullptr;
        wait->isMarked_ = false;
    }
    marked.clear();
}

void KorvelWait::ResetAll() {
    SchedulerState& s = WaitStore();
    if (s.inPass) {
        engine::LogError("KorvelWait.ResetAll: called during a pass; every wait is killed instead");
        KillAll();
        return;
    }
    // Moved out first: destroying a callback's captures may call back into the scheduler.
    auto waits = std::move(s.waitStorage);
    auto sequences = std::move(s.sequenceStorage);
    s = SchedulerState{};
    sequences.clear();
    waits.clear();
}

bool KorvelWait::Exists() {
    return WaitStore().exists;
}
const std::vector<int>& KorvelWait::SingularIDS() {
    return WaitStore().singularIds;
}
const std::vector<Wait*>& KorvelWait::ActiveWaits() {
    return WaitStore().activeWaits;
}
const std::vector<Wait*>& KorvelWait::DeletedWaits() {
    return WaitStore().deletedWaits;
}
const std::vector<Wait*>& KorvelWait::DeletedFixedWaits() {
    return WaitStore().deletedFixedWaits;
}
const std::vector<Wait*>& KorvelWait::PoolOfWaits() {
    return WaitStore().poolOfWaits;
}
int KorvelWait::activeWaitCount() {
    return WaitStore().activeWaitCount;
}
int KorvelWait::pooledWaitCount() {
    return WaitStore().pooledWaitCount;
}
