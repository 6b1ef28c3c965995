/*
 * Plays the states of a shared AnimatorController on one object: it holds the parameter values,
 * advances clip times, fires clip events, takes transitions and writes the result into pose_.
 * Playback is current_ plus, during a fade, next_; times are in clip lengths and keep counting
 * past 1. AnimatorSystem steps the enabled animators from a frame-phase hook. Each step advances
 * the times, delivers events, ends a finished fade, picks a transition, runs the IK receivers and
 * refreshes the pose. Callbacks may restart, disable or destroy the animator, so playSerial_ and a
 * Ref to itself are checked after them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Bound on the events one step delivers, against a tiny clip meeting a huge frame.
constexpr int kMaxEventsPerStep = 1024;

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::string IdText(int id) {
    return "#" + std::to_string(id);
}

}  // namespace

// --- setup ----------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Forgetting the earlier warnings lets problems with the new controller be reported even where
    // the keys are the same.
    controller_ = std::move(controller);
    warned_.clear();
    Rebind();
}

// The values are reset first because EntryTime reads the entry state's cycle offset from them. Any
// fade is dropped, and the pose is rebuilt at once instead of at the next step.
void Animator::Rebind() {
    ResetValues();
    next_ = {};
    fadeDuration_ = fadeElapsed_ = 0.f;
    if (controller_ && controller_->entryState() >= 0) {
        StartAt(controller_->entryState(), EntryTime(controller_->entryState(), 0.f));
    } else {
        current_ = {};
        // StartAt raises the serial on the other branch; doing it here too lets a step that is
        // delivering events notice the rebind.
        ++playSerial_;
    }
    RefreshPose();
}

void Animator::ResetValues() {
    values_.clear();
    EnsureValues();
}

// Keeps values_ parallel to the controller's parameter list, so one index serves both. It only
// appends: values already set survive when the list grows.
void Animator::EnsureValues() const {
    if (!controller_) return;
    const auto& params = controller_->parameters();
    // Parameters added to a shared controller after this animator started get their defaults.
    for (std::size_t i = values_.size(); i < params.size(); ++i) {
        Value v;
        v.f = params[i].defaultFloat;
        v.i = params[i].defaultInt;
        // Only a Bool takes its default from the controller; a trigger starts unset.
        v.b = params[i].type == AnimatorParameterType::Bool && params[i].defaultBool;
        values_.push_back(v);
    }
}

// Turns an index into a state, with null for a negative or outdated one, so callers can pass the
// index of an empty Playback without testing it first.
const AnimatorState* Animator::StateAt(int index) const {
    if (!controller_ || index < 0) return nullptr;
    const auto& states = controller_->states();
    return static_cast<std::size_t>(index) < states.size()
               ? &states[static_cast<std::size_t>(index)]
               : nullptr;
}

std::string Animator::Describe() const {
    const GameObject* go = gameObject();
    return "Animator on '" + (go ? go->name() : std::string("?")) + "'";
}

// The key, not the text, decides what counts as a repeat. Accessors may run every frame, so one
// mistake must not fill the log.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (warned_.insert(key).second) LogWarning(text);
}

// --- parameters -------------------------------------------------------------------------

int Animator::Check(int index, std::string_view name, int id, AnimatorParameterType type,
                    const char* op) const {
    if (index >= 0 && controller_->parameters()[static_cast<std::size_t>(index)].type == type) {
        EnsureValues();
        return index;  // the usual case: no text made
    }
    // A name without data marks a lookup by hash, where only the number can be shown.
    const std::string shown = name.data() ? Quoted(name) : IdText(id);
    if (index < 0) {
        WarnOnce("?" + std::string(shown),
                 Describe() + ": no parameter " + std::string(shown) + " (" + op + " ignored)");
        return -1;
    }
    const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(index)];
    if (p.type != type) {
        // The operation is part of the key, so SetFloat and GetFloat on the same wrong parameter
        // each warn once.
        WarnOnce("kind" + std::string(shown) + op,
                 Describe() + ": parameter " + Quoted(p.name) + " is a " +
                     AnimatorParameterTypeName(p.type) + ", not a " +
                     AnimatorParameterTypeName(type) + " (" + op + " ignored)");
        return -1;
    }
    EnsureValues();
    return index;
}

int Animator::Resolve(std::string_view name, AnimatorParameterType type, const char* op) const {
    if (!controller_) {
        WarnOnce("nocontroller", Describe() + " has no controller (" + op + " ignored)");
        return -1;
    }
    // A default-constructed view has a null data pointer, which Check would take for a lookup by
    // hash; the empty literal keeps it a name.
    return Check(controller_->FindParameter(name), name.data() ? name : std::string_view(""), 0,
                 type, op);
}

int Animator::Resolve(int id, AnimatorParameterType type, const char* op) const {
    if (!controller_) {
        WarnOnce("nocontroller", Describe() + " has no controller (" + op + " ignored)");
        return -1;
    }
    return Check(controller_->FindParameterByHash(id), std::string_view(), id, type, op);
}

// Defines the whole accessor set for one key type, so access by name and by hash cannot drift
// apart. Each accessor resolves first: a missing controller, unknown key or wrong type makes a
// setter do nothing and a getter return 0 or false. SetFloat also refuses NaN and infinity, which
// would otherwise reach speeds and clip times.
#define LW_ANIMATOR_ACCESSORS(Key)                                                  \
    void Animator::SetFloat(Key key, float value) {                                 \
        const int i = Resolve(key, AnimatorParameterType::Float, "SetFloat");       \
        if (i < 0) return;                                                          \
        if (!std::isfinite(value)) {                                                \
            WarnOnce("nan" + std::to_string(i),                                     \
                     Describe() +                                                   \
                         ": SetFloat with a value that is not a finite number "     \
                         "ignored");                                                \
            return;                                                                 \
        }                                                                           \
        values_[static_cast<std::size_t>(i)].f = value;                             \
    }                                                                               \
    float Animator::GetFloat(Key key) const {                                       \
        const int i = Resolve(key, AnimatorParameterType::Float, "GetFloat");       \
        return i < 0 ? 0.f : values_[static_cast<std::size_t>(i)].f;                \
    }                                                                               \
    void Animator::SetInteger(Key key, int value) {                                 \
        const int i = Resolve(key, AnimatorParameterType::Int, "SetInteger");       \
        if (i >= 0) values_[static_cast<std::size_t>(i)].i = value;                 \
    }                                                                               \
    int Animator::GetInteger(Key key) const {                                       \
        const int i = Resolve(key, AnimatorParameterType::Int, "GetInteger");       \
        return i < 0 ? 0 : values_[static_cast<std::size_t>(i)].i;                  \
    }                                                                               \
    void Animator::SetBool(Key key, bool value) {                                   \
        const int i = Resolve(key, AnimatorParameterType::Bool, "SetBool");         \
        if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;                 \
    }                                                                               \
    bool Animator::GetBool(Key key) const {                                         \
        const int i = Resolve(key, AnimatorParameterType::Bool, "GetBool");         \
        return i >= 0 && values_[static_cast<std::size_t>(i)].b;                    \
    }                                                                               \
    void Animator::SetTrigger(Key key) {                                            \
        const int i = Resolve(key, AnimatorParameterType::Trigger, "SetTrigger");   \
        if (i >= 0) values_[static_cast<std::size_t>(i)].b = true;                  \
    }                                                                               \
    void Animator::ResetTrigger(Key key) {                                          \
        const int i = Resolve(key, AnimatorParameterType::Trigger, "ResetTrigger"); \
        if (i >= 0) values_[static_cast<std::size_t>(i)].b = false;                 \
    }

// The key type picks the Resolve overload: a name is looked up as text, an int as a hash.
LW_ANIMATOR_ACCESSORS(std::string_view)
LW_ANIMATOR_ACCESSORS(int)
#undef LW_ANIMATOR_ACCESSORS

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Resolve(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// States refer to optional parameters by index, and a negative index means none. The caller's
// fallback is the neutral value: 1 for a speed factor, 0 for an offset.
float Animator::ParamFloat(int index, float fallback) const {
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return fallback;
    return values_[static_cast<std::size_t>(index)].f;
}

bool Animator::ParamBool(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < values_.size() &&
           values_[static_cast<std::size_t>(index)].b;
}

// --- playback ---------------------------------------------------------------------------

float Animator::EffectiveSpeed(int state) const {
    const AnimatorState* s = StateAt(state);
    if (!s) return 0.f;
    // The three factors multiply: animator speed 2, state speed 0.5 and a parameter of 1.5 give
    // 1.5. A negative product plays backwards, and one that is not finite counts as standing
    // still.
    const float v = speed * s->speed * ParamFloat(s->speedParameterIndex, 1.f);
    return std::isfinite(v) ? v : 0.f;
}

// Adds the state's cycle offset to a starting time, so 0.5 with an offset parameter of 0.25 starts
// at 0.75. Rebind, Step and Take use it; Play and CrossFade start at exactly the time they are
// given.
float Animator::EntryTime(int state, float normalizedTime) const {
    const AnimatorState* s = StateAt(state);
    return s ? normalizedTime + ParamFloat(s->cycleOffsetParameterIndex, 0.f) : normalizedTime;
}

// The hard cut: any fade is discarded. Raising playSerial_ tells a step in progress that its saved
// times no longer belong to what is playing. It leaves the pose alone, so callers refresh it
// themselves.
void Animator::StartAt(int state, float normalizedTime) {
    current_ = {state, normalizedTime};
    next_ = {};
    fadeDuration_ = fadeElapsed_ = 0.f;
    ++playSerial_;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) {
        WarnOnce("nocontroller", Describe() + " has no controller (Play ignored)");
        return;
    }
    const int s = controller_->FindState(stateName);
    if (s < 0) {
        WarnOnce("state" + std::string(stateName),
                 Describe() + ": no state " + Quoted(stateName) + " (Play ignored)");
        return;
    }
    if (!std::isfinite(normalizedTime)) {
        WarnOnce("playtime", Describe() + ": Play at a time that is not a finite number; using 0");
        normalizedTime = 0.f;
    }
    StartAt(s, normalizedTime);
    RefreshPose();
}

void Animator::CrossFade(std::string_view stateName, float duration, float normalizedTimeOffset) {
    // Written as a negated comparison so that NaN is caught along with zero and negative
    // durations. With no current state there is nothing to fade from, so this also becomes a plain
    // Play, which reports a missing controller or state.
    if (!(duration > 0.f) || !std::isfinite(duration) || current_.state < 0) {
        Play(stateName, normalizedTimeOffset);
        return;
    }
    if (!controller_) {
        WarnOnce("nocontroller", Describe() + " has no controller (CrossFade ignored)");
        return;
    }
    const int s = controller_->FindState(stateName);
    if (s < 0) {
        WarnOnce("state" + std::string(stateName),
                 Describe() + ": no state " + Quoted(stateName) + " (CrossFade ignored)");
        return;
    }
    if (!std::isfinite(normalizedTimeOffset)) normalizedTimeOffset = 0.f;
    // Only two states can blend, so a fade interrupted by another keeps the heavier one as its
    // source. At progress 0.6 the old target becomes current; at 0.4 the old source stays and the
    // target is dropped.
    if (next_.state >= 0 && transitionProgress() >= 0.5f) current_ = next_;
    next_ = {s, normalizedTimeOffset};
    fadeDuration_ = duration;
    fadeElapsed_ = 0.f;
    ++playSerial_;
    RefreshPose();
}

float Animator::transitionProgress() const {
    // Also guards the division: outside a fade the duration is 0.
    if (next_.state < 0 || !(fadeDuration_ > 0.f)) return 0.f;
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.f, 1.f);
}

void Animator::FillInfo(AnimatorStateInfo& info, const Playback& p) const {
    const AnimatorState* s = StateAt(p.state);
    // An index without a state leaves the caller's default-constructed info as it is.
    if (!s) return;
    info.name = s->name;
    info.stateIndex = p.state;
    info.normalizedTime = p.time;
    info.length = s->clip.length;
    info.loop = s->clip.loop;
    info.speed = EffectiveSpeed(p.state);
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    FillInfo(info, current_);
    return info;
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    AnimatorStateInfo info;
    if (next_.state >= 0) FillInfo(info, next_);
    return info;
}

// --- the step ---------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, so a transition without conditions passes at once and is governed
    // by its exit time alone.
    for (const AnimatorCondition& c : t.conditions) {
        // An unresolved parameter blocks the transition. Take depends on this check, as it uses
        // the same indices without testing them again.
        if (c.parameterIndex < 0 || static_cast<std::size_t>(c.parameterIndex) >= values_.size()) {
            return false;
        }
        const Value& v = values_[static_cast<std::size_t>(c.parameterIndex)];
        const AnimatorParameterType type =
            controller_->parameters()[static_cast<std::size_t>(c.parameterIndex)].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Equality works on the integer value, with the threshold rounded to the nearest
                // whole number: 2.4 is compared as 2.
                ok = v.i == std::lround(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, float t0,
                               float t1) const {
    if (!t.hasExitTime) return true;
    // From 1 upwards the exit time counts from the start of playback, so 2.5 on a looping clip
    // means after two and a half loops. A clip that does not loop has just this one exit point.
    if (!s.clip.loop || t.exitTime >= 1.f) return t1 > t.exitTime;
    // A looping clip leaves at the exit point of whichever loop the step passed it in.
    const float lo = std::min(t0, t1);
    const float hi = std::max(t0, t1);
    // Finds the first exit point at or after the step's lower end. With exit time 0.75, a step
    // from 1.7 to 1.8 gives k = 1 and the point 1.75, which was passed; a step from 1.8 to 1.9
    // gives k = 2 and 2.75, which was not.
    const float k = std::ceil(lo - t.exitTime);
    return k + t.exitTime < hi;
}

// Carries out a transition whose conditions have just been found to hold. The triggers it names
// are used up here, so one SetTrigger starts one transition; a trigger that no taken transition
// names stays set.
void Animator::Take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const auto& p = controller_->parameters()[static_cast<std::size_t>(c.parameterIndex)];
        if (p.type == AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(c.parameterIndex)].b = false;
        }
    }
    const float start = EntryTime(t.destinationIndex, t.offset);
    // Without a duration there is no fade; next_ must not be filled, or the state would wait there
    // for the next step.
    if (!(t.duration > 0.f)) {
        StartAt(t.destinationIndex, start);
        return;
    }
    next_ = {t.destinationIndex, start};
    fadeDuration_ = t.duration;
    fadeElapsed_ = 0.f;
    ++playSerial_;
}

// Hands one event to the object's enabled components and then to the OnEvent listeners. The result
// tells the caller whether its saved times still hold: false means the animator was destroyed,
// disabled or sent to another playback, and no further event of this step may fire.
bool Animator::Deliver(const AnimationEvent& e) {
    const Ref<Animator> self(this);
    const unsigned serial = playSerial_;
    // Receivers may add or remove components while they run: walk a snapshot. Events fire by
    // the thousand in a battle, so the snapshot lives on the stack for ordinary objects.
    constexpr std::size_t kInline = 24;
    const auto& components = gameObject()->components();
    std::array<Ref<Component>, kInline> inlineReceivers;
    std::vector<Ref<Component>> manyReceivers;
    std::span<Ref<Component>> receivers;
    if (components.size() <= kInline) {
        for (std::size_t i = 0; i < components.size(); ++i)
            inlineReceivers[i] = components[i].get();
        receivers = std::span<Ref<Component>>(inlineReceivers.data(), components.size());
    } else {
        manyReceivers.reserve(components.size());
        for (const auto& c : components) manyReceivers.emplace_back(c.get());
        receivers = manyReceivers;
    }

    transient_.currentEvent = &e;
    for (const Ref<Component>& r : receivers) {
        // Tested before any member is touched, because the receiver that just ran may have
        // destroyed this animator.
        if (!self) return false;
        if (!isActiveAndEnabled()) break;
        // A receiver removed or disabled by an earlier one is skipped, although the snapshot still
        // lists it.
        Component* c = r.get();
        if (c && c->enabled()) c->OnAnimationEvent(e.name);
    }
    if (!self) return false;
    if (isActiveAndEnabled()) OnEvent.Invoke(e);
    if (!self) return false;
    // The pointer is valid only while the event is being delivered, so it must not outlive this
    // call.
    transient_.currentEvent = nullptr;
    return isActiveAndEnabled() && serial == playSerial_;
}

// Fires the events a state passed between two times, in playing order. Returns false as soon as
// Deliver does, which tells Step to stop.
bool Animator::FireEvents(int state, float t0, float t1) {
    const AnimatorState* s = StateAt(state);
    if (!s || s->clip.events.empty() || t0 == t1) return true;
    const auto& events = s->clip.events;
    const bool forward = t1 > t0;
    const float lo = std::min(t0, t1);
    const float hi = std::max(t0, t1);
    // Forwards an event at x fires when lo <= x < hi; backwards when lo < x <= hi.
    auto inside = [&](float x) { return forward ? (lo <= x && x < hi) : (lo < x && x <= hi); };

    int fired = 0;
    if (!s->clip.loop) {
        for (std::size_t n = 0; n < events.size(); ++n) {
            // Playing backwards walks the list from its end, so later events come first.
            const AnimationEvent& e = events[forward ? n : events.size() - 1 - n];
            if (inside(e.time) && !Deliver(e)) return false;
        }
        return true;
    }
    // Covers one loop more than needed below, and inside() drops the surplus. A step from 0.9 to
    // 1.2 tries k from -1 to 2, and an event at 0.1 fires only for k = 1, at 1.1.
    const float kFirst = std::floor(lo) - 1.f;
    const float kLast = std::ceil(hi);
    // The cap comes before the conversion because a float too large for int has no defined result.
    const int loops = static_cast<int>(std::min(kLast - kFirst, 1e6f));
    for (int step = 0; step <= loops; ++step) {
        const float k =
            forward ? kFirst + static_cast<float>(step) : kLast - static_cast<float>(step);
        for (std::size_t n = 0; n < events.size(); ++n) {
            const AnimationEvent& e = events[forward ? n : events.size() - 1 - n];
            if (!inside(k + e.time)) continue;
            if (++fired > kMaxEventsPerStep) {
                WarnOnce("flood", Describe() + ": more than " + std::to_string(kMaxEventsPerStep) +
                                      " events in one step; the rest were dropped");
                // True, because playback itself is unchanged and the step can go on.
                return true;
            }
            if (!Deliver(e)) return false;
        }
    }
    return true;
}

void Animator::RunIkPass() {
    // Most objects have no receiver: that is remembered until their components change, so
    // the step does not type-test every component of every animated object.
    const GameObject* go = gameObject();
    // The shortcut applies only when the last look found no receiver and the component list has
    // not changed since. When there are receivers, they are collected afresh each time.
    if (transient_.ikChecked && transient_.ikVersion == go->componentsVersion() &&
        !transient_.ikAny) {
        return;
    }
    transient_.ikChecked = true;
    transient_.ikVersion = go->componentsVersion();
    // A snapshot, as for events; on the stack for ordinary objects (this runs every step).
    constexpr std::size_t kInline = 8;
    std::array<Ref<Component>, kInline> inlineReceivers;
    std::vector<Ref<Component>> manyReceivers;
    std::size_t count = 0;
    for (const auto& c : go->components()) {
        if (!dynamic_cast<IkPassReceiver*>(c.get())) continue;
        if (count < kInline) {
            inlineReceivers[count] = c.get();
        } else {
            // The ninth receiver moves the list to the heap: the first eight are copied over once,
            // and later ones are appended.
            if (manyReceivers.empty()) {
                manyReceivers.assign(inlineReceivers.begin(), inlineReceivers.end());
            }
            manyReceivers.emplace_back(c.get());
        }
        ++count;
    }
    transient_.ikAny = count > 0;
    if (count == 0) return;
    const std::span<Ref<Component>> receivers =
        count <= kInline ? std::span<Ref<Component>>(inlineReceivers.data(), count)
                         : std::span<Ref<Component>>(manyReceivers);
    const Ref<Animator> self(this);
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (c && c->enabled()) dynamic_cast<IkPassReceiver*>(c)->OnAnimatorIK(*this);
        // The animator's own Ref is tested first; once that is gone, isActiveAndEnabled may not be
        // called.
        if (!self || !isActiveAndEnabled()) return;
    }
}

// Advances playback by dt seconds. The order matters: events use the times from before and after
// the advance, transitions are judged only once the events leave playback as it was, and the pose
// comes last so that it shows the outcome.
void Animator::Step(float dt) {
    if (!controller_ || !isActiveAndEnabled()) return;
    if (!std::isfinite(dt) || dt < 0.f) {
        WarnOnce("dt", Describe() + ": a step that is not a finite, non-negative time ignored");
        return;
    }
    // Held for the whole step: a receiver may swap the controller while its events run.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const Ref<Animator> self(this);
    EnsureValues();
    if (current_.state < 0) {
        if (controller_->entryState() < 0) {
            WarnOnce("nostates", Describe() + ": its controller has no states");
            return;
        }
        StartAt(controller_->entryState(), EntryTime(controller_->entryState(), 0.f));
    }

    // Events and exit times need the interval covered, not just the new time, so both starting
    // points are saved before the advance.
    const Playback before = current_;
    const Playback nextBefore = next_;
    const unsigned serial = playSerial_;
    if (const AnimatorState* s = StateAt(current_.state)) {
        // Dividing by the clip length turns seconds into clip lengths: 0.1 s at speed 1 on a 0.5 s
        // clip adds 0.2.
        current_.time += dt * EffectiveSpeed(current_.state) / s->clip.length;
    }
    if (const AnimatorState* s = StateAt(next_.state)) {
        next_.time += dt * EffectiveSpeed(next_.state) / s->clip.length;
        // The fade follows the animator's speed but not the state's, and takes its absolute value
        // so that it also finishes when playing backwards.
        fadeElapsed_ += dt * std::fabs(speed);
    }

    if (!FireEvents(before.state, before.time, current_.time)) {
        // With the serial unchanged the animator was merely disabled, and the pose still has to
        // catch up with the advanced times. If the serial changed, the call that restarted
        // playback has done its own refresh.
        if (self && serial == playSerial_) RefreshPose();
        return;
    }
    // Getting here means playback was not restarted, so next_ is still the state that nextBefore
    // was saved from.
    if (next_.state >= 0 && !FireEvents(next_.state, nextBefore.time, next_.time)) {
        if (self && serial == playSerial_) RefreshPose();
        return;
    }

    float t0 = before.time;
    float t1 = current_.time;
    // The finished fade makes its target current. The interval switches to the target's times as
    // well, so that the exit times below are measured on the right clip.
    if (next_.state >= 0 && fadeElapsed_ >= fadeDuration_) {
        current_ = next_;
        next_ = {};
        fadeDuration_ = fadeElapsed_ = 0.f;
        t0 = nextBefore.time;
        t1 = current_.time;
    }

    // No transition starts during a fade, but one may start in the same step that ends it.
    if (const AnimatorState* s = StateAt(current_.state); s && next_.state < 0) {
        const AnimatorTransition* chosen = nullptr;
        // List order is priority: the first match wins, and transitions from any state go before
        // the current state's own.
        for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
            // Without this, a condition that stays true would restart the state it has already led
            // to on every step.
            if (t.destinationIndex == current_.state && !t.canTransitionToSelf) continue;
            if (ExitTimeReached(t, *s, t0, t1) && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
        for (std::size_t i = 0; !chosen && i < s->transitions.size(); ++i) {
            const AnimatorTransition& t = s->transitions[i];
            if (ExitTimeReached(t, *s, t0, t1) && ConditionsHold(t)) chosen = &t;
        }
        if (chosen) Take(*chosen);
    }

    // Runs before the refresh, so anything a receiver changes through Play or a parameter shows in
    // this frame's pose.
    RunIkPass();
    if (!self) return;
    RefreshPose();
}

// Rebuilds pose_ from the playback state: one layer normally, two during a fade, with weights that
// add up to 1. At progress 0.25 the outgoing state weighs 0.75 and the incoming one 0.25.
void Animator::RefreshPose() {
    const AnimatorState* s = StateAt(current_.state);
    if (!s) {
        pose_.layers.clear();
        pose_.state.clear();
        pose_.normalizedTime = pose_.phase = 0.f;
        return;
    }
    const float progress = transitionProgress();
    // The layers are rewritten in place: their names are copied only when the state changed.
    pose_.layers.resize(next_.state >= 0 ? 2 : 1);
    std::size_t layer = 0;
    auto add = [this, &layer](const Playback& p, float weight) {
        const AnimatorState* st = StateAt(p.state);
        PoseLayer& l = pose_.layers[layer++];
        if (l.state != st->name) l.state = st->name;
        l.stateIndex = p.state;
        l.normalizedTime = p.time;
        // Looping time wraps into 0 to 1, also backwards: 2.3 gives 0.3 and -0.25 gives 0.75.
        // Other clips hold their ends, so 1.4 gives 1.
        l.phase = st->clip.loop ? p.time - std::floor(p.time) : std::clamp(p.time, 0.f, 1.f);
        if (l.phase >= 1.f && st->clip.loop) l.phase = 0.f;  // float rounding of floor
        l.weight = weight;
        l.length = st->clip.length;
        l.speed = EffectiveSpeed(p.state);
        l.loop = st->clip.loop;
        l.mirror = ParamBool(st->mirrorParameterIndex);
    };
    add(current_, next_.state >= 0 ? 1.f - progress : 1.f);
    if (next_.state >= 0) add(next_, progress);
    // The summary fields describe the first layer, so they name the outgoing state until the fade
    // is over.
    if (pose_.state != pose_.layers.front().state) pose_.state = pose_.layers.front().state;
    pose_.normalizedTime = pose_.layers.front().normalizedTime;
    pose_.phase = pose_.layers.front().phase;
}

// --- lifecycle --------------------------------------------------------------------------

void Animator::OnEnable() {
    gameObject()->world()->Service<AnimatorSystem>().Add(this);
    // Only a return after being disabled rebinds; the first enable does not. With
    // keepStateOnDisable set, playback goes on from where it stopped.
    if (transient_.wasDisabled && !keepStateOnDisable) Rebind();
    transient_.wasDisabled = false;
}

void Animator::OnDisable() {
    transient_.wasDisabled = true;
    transient_.currentEvent = nullptr;
    // FindService may return null, in which case there is no list to leave.
    if (auto* system = gameObject()->world()->FindService<AnimatorSystem>()) system->Remove(this);
}

// --- the system ---------------------------------------------------------------------------

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    // Both clocks are passed on, because each animator chooses between them by its updateMode.
    hookId_ = world_.AddPhaseHook(FramePhase::Tweens,
                                  [this] { Step(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

AnimatorSystem::~AnimatorSystem() {
    // The hook captures this, so it must not outlive the system. The animators still listed are
    // marked as unregistered.
    world_.RemovePhaseHook(hookId_);
    for (Animator* a : animators_) a->slot_.index = -1;
}

// Each registered animator stores its own position in animators_, and -1 means it is not listed.
// That makes a second Add harmless and lets Remove work without a search.
void AnimatorSystem::Add(Animator* a) {
    if (a->slot_.index >= 0) return;
    a->slot_.index = static_cast<int>(animators_.size());
    animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    if (a->slot_.index < 0) return;
    const auto i = static_cast<std::size_t>(a->slot_.index);
    // The last entry fills the gap, so removal is quick but does not keep the order. Removing
    // index 1 of four moves the animator at 3 to 1 and updates its stored index.
    if (i + 1 != animators_.size()) {
        animators_[i] = animators_.back();
        animators_[i]->slot_.index = static_cast<int>(i);
    }
    animators_.pop_back();
    a->slot_.index = -1;
}

void AnimatorSystem::Step(float scaled, float unscaled) {
    // Receivers of events may enable, disable or destroy animators: walk a snapshot, kept
    // between frames so a steady battle does not allocate. A step inside a step (an event
    // receiver stepping the world) gets its own.
    std::vector<Ref<Animator>> nested;
    std::vector<Ref<Animator>>& work = stepping_ ? nested : snapshot_;
    const bool outer = !stepping_;
    stepping_ = true;
    work.clear();
    // An animator added while this runs waits for the next step; one disabled meanwhile is still
    // visited, but its own Step returns at once.
    for (Animator* a : animators_) work.emplace_back(a);
    for (std::size_t i = 0; i < work.size(); ++i) {
        const Ref<Animator> r = work[i];
        // Null when the animator was destroyed by an earlier one's receivers.
        if (Animator* a = r.get()) {
            a->Step(a->updateMode == AnimatorUpdateMode::Unscaled ? unscaled : scaled);
        }
    }
    // Only the outermost step clears the flag; a nested one doing so would let another nested step
    // overwrite the snapshot still being walked.
    if (outer) stepping_ = false;
}

}  // namespace engine
