// Plays an AnimatorController on a game object: holds the parameter values, the current state
// and its normalised time, a running cross-fade, the IK goals, and the pose the renderer reads.
//
// When it runs: the AnimatorSystem steps every enabled animator on an active object in the
// Tweens phase of the frame, after Update and the routines and before LateUpdate, with the
// frame's scaled delta (or the unscaled one, per updateMode) times `speed`. So parameters
// set in Update take effect in the same frame, events reach their receivers before
// LateUpdate, and LateUpdate sees this frame's state and pose.
//
// One step, in order:
//   1. the current state's time advances (and the destination's during a cross-fade);
//   2. timed events whose time was passed fire, source state first (see below);
//   3. a finished cross-fade makes its destination the current state;
//   4. when no cross-fade runs, the first transition that may fire is taken: the any-state
//      transitions in the order added, then the current state's own; the triggers its
//      conditions name are used up. A cross-fade runs to its end before the next transition
//      is chosen (a trigger set meanwhile waits for it);
//   5. the IK pass: IkPassReceiver components on the object write the IK goals;
//   6. the pose is refreshed.
//
// Events: an event at normalised time e fires when a step moves the state's time from t0 to
// t1 with t0 <= k + e < t1 for a loop k (only k = 0 when the clip does not loop), so it fires
// exactly once per loop however the frames fall, and as often as a long frame passes it.
// Play(state, e) followed by a step fires an event at e. Every enabled component on the
// animator's object gets OnAnimationEvent(name), then OnEvent is raised; while it runs,
// currentEvent() gives the event's arguments. Nothing fires while the animator is disabled
// or its object inactive, and delivery stops if a receiver deactivates it. A receiver that
// calls Play, CrossFade or a state change ends the step's remaining work.
//
// A disabled animator does not advance. When it is enabled again after a disable it starts
// over from the entry state with default parameters, as a pooled object expects, unless
// keepStateOnDisable. Copying (Instantiate) shares the controller and copies the parameter
// values, the playback and the IK goals; OnEvent listeners are not copied.
//
// Unknown names and kind mismatches are logged once per animator and name, and ignored.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/IkTargets.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimatorSystem;

enum class AnimatorUpdateMode { Scaled, Unscaled };

struct AnimatorStateInfo {
    std::string name;  // empty when nothing plays
    int stateIndex = -1;
    float normalizedTime = 0.f;  // whole part = loops done; not looping: keeps rising past 1
    float length = 0.f;          // the clip's seconds at speed 1
    bool loop = false;
    float speed = 0.f;  // effective speed
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// An animator's place in the system's list; a copy starts unlisted.
struct AnimatorSlot {
    int index = -1;
    AnimatorSlot() = default;
    AnimatorSlot(const AnimatorSlot&) {}
    AnimatorSlot& operator=(const AnimatorSlot&) { return *this; }
};

class Animator : public Component {
    LW_COMPONENT(Animator)
public:
    float speed = 1.f;  // multiplies every state's speed; 0 pauses
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;
    bool keepStateOnDisable = false;
    IkTargets ik;
    // Raised for each event after the components' OnAnimationEvent.
    Event<const AnimationEvent&> OnEvent;

    // Sets the controller and starts its entry state with default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Back to the entry state at time 0 with default parameters.
    void Rebind();

    // --- parameters ------------------------------------------------------------------
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // --- playback --------------------------------------------------------------------
    // Switches at once (ending any cross-fade) and restarts at normalizedTime.
    void Play(std::string_view stateName, float normalizedTime = 0.f);
    // Fades from what plays now into the state over `duration` seconds; 0 or less plays it
    // at once. During a cross-fade the more weighted side becomes the source.
    void CrossFade(std::string_view stateName, float duration, float normalizedTimeOffset = 0.f);

    // The state being left during a cross-fade, else the current one.
    AnimatorStateInfo GetCurrentStateInfo() const;
    // The destination of the running cross-fade (empty name when none).
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return next_.state >= 0; }
    float transitionProgress() const;  // [0, 1]; 0 when none runs

    // What the renderer draws from.
    const ProceduralPose& pose() const { return pose_; }
    // The event being delivered, during OnAnimationEvent / OnEvent; otherwise none.
    const AnimationEvent* currentEvent() const { return transient_.currentEvent; }

    // Advances by dt seconds (before `speed`); the system calls it with the frame's delta.
    // Does nothing while the animator is disabled or its object inactive.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct Value {
        float f = 0.f;
        int i = 0;
        bool b = false;  // bools and triggers
    };
    // The parameters' values, the first few inside the animator itself: every step reads them
    // (the transitions' conditions), and a list of its own on the heap is one more cache miss
    // per animator in a large crowd.
    class Values {
    public:
        static constexpr std::size_t kInline = 8;
        std::size_t size() const { return count_; }
        void clear() {
            count_ = 0;
            spill_.clear();
        }
        void push_back(const Value& v) {
            if (count_ < kInline) {
                inline_[count_] = v;
            } else {
                spill_.push_back(v);
            }
            ++count_;
        }
        Value& operator[](std::size_t i) { return i < kInline ? inline_[i] : spill_[i - kInline]; }
        const Value& operator[](std::size_t i) const {
            return i < kInline ? inline_[i] : spill_[i - kInline];
        }

    private:
        std::array<Value, kInline> inline_{};
        std::size_t count_ = 0;
        std::vector<Value> spill_;
    };
    // Per-instance bookkeeping that a copy starts without.
    struct Transient {
        const AnimationEvent* currentEvent = nullptr;
        bool wasDisabled = false;
        // What the IK pass found on the object at its components' version ikVersion.
        bool ikChecked = false;
        bool ikAny = false;
        uint32_t ikVersion = 0;
        Transient() = default;
        Transient(const Transient&) {}
        Transient& operator=(const Transient&) { return *this; }
    };
    struct Playback {
        int state = -1;
        float time = 0.f;  // normalised
    };

    const AnimatorState* StateAt(int index) const;
    void ResetValues();
    void EnsureValues() const;
    int Resolve(std::string_view name, AnimatorParameterType type, const char* op) const;
    int Resolve(int id, AnimatorParameterType type, const char* op) const;
    // The parameter at `index` if it is of `type`, else -1 with a warning that names it by
    // `name` (when it has data) or by `id`.
    int Check(int index, std::string_view name, int id, AnimatorParameterType type,
              const char* op) const;
    void WarnOnce(const std::string& key, const std::string& text) const;
    // A state's parameter by its place in the controller's list (-1: the state names none).
    float ParamFloat(int index, float fallback) const;
    bool ParamBool(int index) const;
    float EffectiveSpeed(int state) const;
    float EntryTime(int state, float normalizedTime) const;
    void StartAt(int state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, float t0,
                         float t1) const;
    void Take(const AnimatorTransition& t);
    // False when the animator went away, was turned off or changed state during delivery.
    bool FireEvents(int state, float t0, float t1);
    bool Deliver(const AnimationEvent& e);
    void RunIkPass();
    void RefreshPose();
    void FillInfo(AnimatorStateInfo& info, const Playback& p) const;
    std::string Describe() const;

    std::shared_ptr<const AnimatorController> controller_;
    mutable Values values_;
    Playback current_;
    Playback next_;             // state -1 when no cross-fade runs
    float fadeDuration_ = 0.f;  // seconds
    float fadeElapsed_ = 0.f;
    unsigned playSerial_ = 0;  // changes with every state change
    Transient transient_;
    ProceduralPose pose_;
    mutable std::unordered_set<std::string> warned_;
    AnimatorSlot slot_;
};

// Steps the world's animators once a frame (Tweens phase). Animators join in OnEnable and
// leave in OnDisable; get it with world.Service<AnimatorSystem>().
class AnimatorSystem {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    const std::vector<Animator*>& animators() const { return animators_; }
    // Steps each listed animator with `scaled` or `unscaled` per its update mode.
    void Step(float scaled, float unscaled);

private:
    friend class Animator;
    void Add(Animator* a);
    void Remove(Animator* a);

    World& world_;
    int hookId_ = 0;
    std::vector<Animator*> animators_;
    std::vector<Ref<Animator>> snapshot_;  // reused by Step
    bool stepping_ = false;
};

}  // namespace engine
