// The data behind an Animator: named parameters, states that each play one clip, and the
// transitions between them. A controller is built once in code by a content builder
// ("Idle", "Run", "Attack", "Die", "Win", "Dance") and shared by pointer between every
// animator that uses it, copies of a template included; the animators hold the parameter
// values and the playback, the controller holds none of it.
//
// Build order: parameters, then states, then transitions (a transition is checked against
// the states and parameters it names when it is added). Bad input is logged as an error and
// refused or clamped; nothing throws.
//
//   auto c = std::make_shared<AnimatorController>("Zombie");
//   c->AddParameter("Walk", AnimatorParameterType::Bool);
//   c->AddParameter("RunSpeed", AnimatorParameterType::Float, 1.f);
//   c->AddParameter("Death", AnimatorParameterType::Trigger);
//   c->AddState(AnimatorState("Idle", AnimationClip("Idle", 2.f, true)));
//   c->AddState(AnimatorState("Walk", AnimationClip("Walk", 1.f, true)).SpeedBy("RunSpeed"));
//   c->AddState(AnimatorState("Attack", AnimationClip("Attack", 1.2f, true)
//                                           .AddEvent("Hit", 0.4f)));
//   c->AddTransition("Idle", AnimatorTransition::To("Walk").If("Walk").Blend(0.15f));
//   c->AddAnyStateTransition(AnimatorTransition::To("Die").If("Death").Blend(0.1f));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

const char* AnimatorParameterTypeName(AnimatorParameterType type);  // "float", "int", ...

// The id of a parameter name, for callers that resolve names once (the same function the
// controller uses, so ids match across controllers).
int AnimatorStringToHash(std::string_view name);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;  // bools only; a trigger always starts cleared
    int hash = 0;
};

// A named moment in a clip, at a normalised time in [0, 1]. The argument fields are for
// receivers that need one (a foot id for the run cycle's dust).
struct AnimationEvent {
    std::string name;
    float time = 0.f;
    int intParameter = 0;
    float floatParameter = 0.f;
    std::string stringParameter;
};

struct AnimationClip {
    AnimationClip() = default;
    AnimationClip(std::string clipName, float seconds, bool looping)
        : name(std::move(clipName)), length(seconds), loop(looping) {}

    std::string name;
    float length = 1.f;  // seconds at speed 1
    bool loop = true;
    std::vector<AnimationEvent> events;

    AnimationClip& AddEvent(std::string eventName, float normalizedTime, int intArgument = 0) {
        events.push_back({std::move(eventName), normalizedTime, intArgument, 0.f, {}});
        return *this;
    }
};

enum class AnimatorConditionMode {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;
    int parameterIndex = -1;  // filled in by the controller
};

// A way out of a state. It is taken when all its conditions hold and, if it has an exit
// time, when the state's normalised time passes that exit time:
//   - exit time below 1 on a looping clip: at each pass of that point in any loop;
//   - otherwise: once the normalised time has reached it (1 = the end of the first play).
// A transition with neither conditions nor exit time is refused (it would fire every frame).
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;              // normalised time of the source state
    float duration = 0.f;              // cross-fade, seconds; 0 switches at once
    float offset = 0.f;                // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
    int destinationIndex = -1;         // filled in by the controller

    static AnimatorTransition To(std::string state) {
        AnimatorTransition t;
        t.destination = std::move(state);
        return t;
    }
    AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter,
                             float threshold = 0.f) {
        conditions.push_back({mode, std::move(parameter), threshold, -1});
        return *this;
    }
    AnimatorTransition& If(std::string parameter) {
        return When(AnimatorConditionMode::If, std::move(parameter));
    }
    AnimatorTransition& IfNot(std::string parameter) {
        return When(AnimatorConditionMode::IfNot, std::move(parameter));
    }
    AnimatorTransition& Greater(std::string parameter, float threshold) {
        return When(AnimatorConditionMode::Greater, std::move(parameter), threshold);
    }
    AnimatorTransition& Less(std::string parameter, float threshold) {
        return When(AnimatorConditionMode::Less, std::move(parameter), threshold);
    }
    AnimatorTransition& Equals(std::string parameter, int value) {
        return When(AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(value));
    }
    AnimatorTransition& NotEqual(std::string parameter, int value) {
        return When(AnimatorConditionMode::NotEqual, std::move(parameter),
                    static_cast<float>(value));
    }
    AnimatorTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& Blend(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& Offset(float normalizedTime) {
        offset = normalizedTime;
        return *this;
    }
    AnimatorTransition& ToSelf(bool allowed = true) {
        canTransitionToSelf = allowed;
        return *this;
    }
};

struct AnimatorState {
    AnimatorState() = default;
    AnimatorState(std::string stateName, AnimationClip stateClip)
        : name(std::move(stateName)), clip(std::move(stateClip)) {}

    AnimatorState& Speed(float multiplier) {
        speed = multiplier;
        return *this;
    }
    AnimatorState& SpeedBy(std::string parameter) {
        speedParameter = std::move(parameter);
        return *this;
    }
    AnimatorState& CycleOffsetBy(std::string parameter) {
        cycleOffsetParameter = std::move(parameter);
        return *this;
    }
    AnimatorState& MirrorBy(std::string parameter) {
        mirrorParameter = std::move(parameter);
        return *this;
    }

    std::string name;
    AnimationClip clip;
    float speed = 1.f;
    // A float parameter that multiplies the speed ("RunSpeed"); empty for none.
    std::string speedParameter;
    // A float parameter added to the normalised time the state starts at ("WalkOffset").
    std::string cycleOffsetParameter;
    // A bool parameter that tells the renderer to mirror the pose ("IsMirrorWalk").
    std::string mirrorParameter;
    // Where those three sit in the controller's parameters (-1: none), found when the
    // controller takes the state, so playing it compares no names.
    int speedParameterIndex = -1;
    int cycleOffsetParameterIndex = -1;
    int mirrorParameterIndex = -1;
    std::vector<AnimatorTransition> transitions;  // checked in the order added
};

class AnimatorController {
public:
    // Clips shorter than this are lengthened to it (a zero length would divide by zero).
    static constexpr float kMinClipLength = 1.f / 120.f;

    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // False (logged) for an empty or duplicate name. defaultValue is the float's value, the
    // int's value (rounded) or the bool's value (non-zero = true); triggers ignore it.
    bool AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.f);
    // False (logged) for an empty or duplicate name. A clip length that is not positive, or
    // event times outside [0, 1], are logged and clamped; events are kept in time order.
    // The first state added is the entry state until SetEntryState says otherwise.
    bool AddState(AnimatorState state);
    bool SetEntryState(std::string_view name);
    // False (logged) when either state, or a parameter a condition names, is unknown, when a
    // condition does not fit its parameter's kind, or when the transition could never wait.
    bool AddTransition(std::string_view from, AnimatorTransition transition);
    // Checked before the current state's own transitions, from every state.
    bool AddAnyStateTransition(AnimatorTransition transition);

    int FindState(std::string_view name) const;  // -1 when unknown
    int FindParameter(std::string_view name) const;
    int FindParameterByHash(int hash) const;

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    int entryState() const { return entry_; }  // -1 while there are no states

private:
    bool Validate(AnimatorTransition& transition, std::string_view from) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int entry_ = -1;
};

}  // namespace engine
