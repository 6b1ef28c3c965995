/*
 * Turns handle calls into edits of a pooled slot that the manager owns. Resolve checks index and
 * generation on each access, so a handle left over from an earlier tween cannot reach the slot's
 * next user. Setters only store options and return the handle for chaining; the manager's update
 * pass reads them later. Ending a tween is passed on to the manager, which runs the callbacks and
 * recycles the slot.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenManager.h"

namespace engine {

// Every setter resolves the slot first: on an ended tween it does nothing.
#define LW_TWEEN_SLOT(slot)                                                   \
    auto* slot = manager_ ? manager_->Resolve(index_, generation_) : nullptr; \
    if (!slot) return *this

bool TweenHandle::IsActive() const {
    return manager_ && manager_->Resolve(index_, generation_) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    return s && !s->paused;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    LW_TWEEN_SLOT(s);
    // The delay is counted down before the start only. The comparison also turns NaN into 0.
    if (!s->started) s->delayLeft = seconds > 0.f ? seconds : 0.f;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    LW_TWEEN_SLOT(s);
    s->ease = ease;
    // Eased looks at useCurve first, so a curve set earlier would hide this ease if the flag
    // stayed on.
    s->useCurve = false;
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    LW_TWEEN_SLOT(s);
    s->curve = curve;
    s->useCurve = true;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    LW_TWEEN_SLOT(s);
    // The manager tests loops > 0 for a last loop, so -1 never has one: -5 becomes -1, 0 becomes
    // 1, 3 stays 3.
    s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    LW_TWEEN_SLOT(s);
    if (!s->started) s->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    LW_TWEEN_SLOT(s);
    // Begin divides distance by duration once: 6 units at a speed of 2 become 3 seconds.
    if (!s->started) s->speedBased = speedBased;
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string_view id) {
    LW_TWEEN_SLOT(s);
    // An empty id interns as 0, which KillById never matches.
    s->id = manager_->InternId(id);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
    LW_TWEEN_SLOT(s);
    // The manager casts a transform binding's target to Transform without a check, so it must not
    // be replaced here.
    if (s->binding != TweenManager::Binding::Custom) return *this;  // a transform's own
    s->target = target;
    // Tells a tween without a target from one whose target was destroyed.
    s->hasTarget = target != nullptr;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    LW_TWEEN_SLOT(s);
    s->unscaled = unscaledTime;
    return *this;
}

TweenHandle& TweenHandle::OnStart(TweenCallback callback) {
    LW_TWEEN_SLOT(s);
    s->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(TweenCallback callback) {
    LW_TWEEN_SLOT(s);
    s->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(TweenCallback callback) {
    LW_TWEEN_SLOT(s);
    s->onStepComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
    LW_TWEEN_SLOT(s);
    s->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnKill(TweenCallback callback) {
    LW_TWEEN_SLOT(s);
    s->onKill = std::move(callback);
    return *this;
}

#undef LW_TWEEN_SLOT

void TweenHandle::Kill(bool complete) {
    if (auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr) {
        manager_->End(*s, complete);
    }
}

void TweenHandle::Pause() {
    // The update pass skips a paused slot entirely, so its delay stops counting too.
    if (auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr) s->paused = true;
}

void TweenHandle::Play() {
    if (auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr) s->paused = false;
}

float TweenHandle::Duration() const {
    const auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    return s ? s->duration : 0.f;
}

float TweenHandle::Elapsed() const {
    const auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    return s ? s->elapsed : 0.f;
}

int TweenHandle::CompletedLoops() const {
    const auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    return s ? s->completedLoops : 0;
}

}  // namespace engine
