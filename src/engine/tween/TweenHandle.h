// A handle to one running tween and the fluent set-up of it:
//   Tween::Move(t, target, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] {...});
// A handle is small and copyable. Once its tween has ended (completed, killed, or its target
// destroyed) the handle reads as inactive and every call on it does nothing, so a component may
// keep one in a field and kill it whenever it likes.
//
// Options are read when the tween starts (the first tween update after its delay), so set them
// in the same frame the tween is created.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class AnimationCurve;
class Object;

class TweenHandle {
public:
    TweenHandle() = default;

    // Still running (waiting for its delay, playing or paused).
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    explicit operator bool() const { return IsActive(); }

    // Seconds to wait before the tween starts. Negative values count as none.
    TweenHandle& SetDelay(float seconds);
    // Ease::Unset means the manager's default ease.
    TweenHandle& SetEase(Ease ease);
    // A curve over [0, 1] instead of an ease kind (the curve is copied into the tween).
    TweenHandle& SetEase(const AnimationCurve& curve);
    // Number of plays; -1 plays for ever. 0 counts as 1.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the value the tween starts from.
    TweenHandle& SetRelative(bool relative = true);
    // The duration given at creation is a speed: units (or degrees) per second.
    TweenHandle& SetSpeedBased(bool speedBased = true);
    // A short name for KillById. Repeated ids are interned, so this does not allocate once an
    // id has been seen.
    TweenHandle& SetId(std::string_view id);
    // The object the tween belongs to, for KillByTarget and the liveness test: once the object
    // is destroyed the tween ends quietly. Transform tweens have their transform already.
    TweenHandle& SetTarget(const Object* target);
    // Run on unscaled (real) time, unaffected by the time scale.
    TweenHandle& SetUpdate(bool unscaledTime);

    // After the delay, once, when the tween reads its start value.
    TweenHandle& OnStart(TweenCallback callback);
    // After every update that changed the value.
    TweenHandle& OnUpdate(TweenCallback callback);
    // At the end of every loop (the last one included).
    TweenHandle& OnStepComplete(TweenCallback callback);
    // When the last loop ends, or on Complete() / Kill(true).
    TweenHandle& OnComplete(TweenCallback callback);
    // When the tween ends for any reason but its target's destruction (after OnComplete).
    TweenHandle& OnKill(TweenCallback callback);

    // Ends the tween. With `complete` the target jumps to the end value and OnComplete runs;
    // without it the target stays where it is and OnComplete does not run.
    void Kill(bool complete = false);
    // Jumps to the end (of all loops; of the current loop for an endless tween) and ends.
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Seconds of one loop (after speed-based conversion, once started) and time played in it.
    float Duration() const;
    float Elapsed() const;
    int CompletedLoops() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.manager_ == b.manager_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
