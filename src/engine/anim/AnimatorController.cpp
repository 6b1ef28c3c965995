/*
 * Builds the data of an animation state machine and checks each piece as it is added, turning
 * names into indices on the way. Parameters, states and transitions land in vectors, and the
 * lookups are linear scans that return a position or -1. A state resolves the parameters it reads
 * against those already stored, and a transition goes through Validate, which resolves its
 * destination and conditions, so whatever a piece names has to be there first. Some bad values are
 * logged and replaced, while others make the call log and return false. Stored indices stay right
 * because the vectors grow at the back and nothing is removed.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Where(const std::string& controller) {
    return controller.empty() ? std::string("Animator controller")
                              : "Animator controller '" + controller + "'";
}

// A trigger can be tested for being set but not for being clear, so IfNot takes bools alone.
// Equality is for ints and refused for floats. A mode outside the enum drops out of the switch and
// fits nothing.
bool FitsKind(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

const char* ModeName(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return "If";
        case AnimatorConditionMode::IfNot:
            return "IfNot";
        case AnimatorConditionMode::Greater:
            return "Greater";
        case AnimatorConditionMode::Less:
            return "Less";
        case AnimatorConditionMode::Equals:
            return "Equals";
        case AnimatorConditionMode::NotEqual:
            return "NotEqual";
    }
    return "?";
}

// Not-a-number and negative seconds become 0, with a message naming the field.
float NonNegative(float value, const std::string& where, const char* field) {
    // Infinity fails this test as well: 1.5 passes unchanged, while infinity and -0.2 both come
    // back as 0.
    if (std::isfinite(value) && value >= 0.f) return value;
    LogError(where + ": " + field + " must be a finite number of at least 0; using 0");
    return 0.f;
}

}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

int AnimatorStringToHash(std::string_view name) {
    // FNV-1a, 32 bits.
    uint32_t h = 2166136261u;
    for (char ch : name) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and flip
        // the upper bits of h, giving different ids on different platforms.
        h ^= static_cast<uint8_t>(ch);
        h *= 16777619u;
    }
    // Hashes in the upper half of the range come out as negative ints, so a negative id is
    // ordinary and must not be read as "not found".
    return static_cast<int>(h);
}

bool AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                      float defaultValue) {
    if (name.empty()) {
        LogError(Where(name_) + ": a parameter needs a name");
        return false;
    }
    if (FindParameter(name) >= 0) {
        LogError(Where(name_) + ": parameter \"" + name + "\" already exists");
        return false;
    }
    // Replaced rather than refused, so the parameter still exists for states and transitions that
    // name it. It also keeps lround below from getting a value it cannot represent.
    if (!std::isfinite(defaultValue)) {
        LogError(Where(name_) + ": parameter \"" + name +
                 "\" has a default that is not a "
                 "finite number; using 0");
        defaultValue = 0.f;
    }
    AnimatorParameter p;
    p.hash = AnimatorStringToHash(name);
    // Different names can share a 32-bit hash. FindParameterByHash returns the first match, so a
    // second parameter with that id could not be reached through it.
    if (FindParameterByHash(p.hash) >= 0) {
        LogError(Where(name_) + ": parameter \"" + name + "\" has the same id as another one");
        return false;
    }
    p.name = std::move(name);
    p.type = type;
    // Only the field that belongs to the type is written; the others keep their zero defaults, and
    // a trigger writes none.
    if (type == AnimatorParameterType::Float) p.defaultFloat = defaultValue;
    if (type == AnimatorParameterType::Int) {
        // Halves round away from zero: 2.5 is stored as 3 and -2.5 as -3.
        p.defaultInt = static_cast<int>(std::lround(defaultValue));
    }
    if (type == AnimatorParameterType::Bool) p.defaultBool = defaultValue != 0.f;
    parameters_.push_back(std::move(p));
    return true;
}

// Works on its own copy: repairs the values, stores the state, then feeds its transitions through
// AddTransition. False therefore has two meanings: the state was refused and nothing was stored,
// or it was stored but at least one of its transitions was refused.
bool AnimatorController::AddState(AnimatorState state) {
    const std::string where = Where(name_);
    if (state.name.empty()) {
        LogError(where + ": a state needs a name");
        return false;
    }
    if (FindState(state.name) >= 0) {
        LogError(where + ": state \"" + state.name + "\" already exists");
        return false;
    }
    const std::string at = where + ", state \"" + state.name + "\"";
    // The finite test is needed besides the comparison, since not-a-number is never less than
    // anything and would pass.
    if (!std::isfinite(state.clip.length) || state.clip.length < kMinClipLength) {
        LogError(at + ": clip length must be a positive number of seconds; using " +
                 std::to_string(kMinClipLength));
        state.clip.length = kMinClipLength;
    }
    if (!std::isfinite(state.speed)) {
        LogError(at + ": speed is not a finite number; using 1");
        state.speed = 1.f;
    }
    for (AnimationEvent& e : state.clip.events) {
        if (!std::isfinite(e.time) || e.time < 0.f || e.time > 1.f) {
            LogError(at + ": event \"" + e.name + "\" must lie at a normalised time in [0, 1]");
            // 1.3 becomes 1 and -0.2 becomes 0, but infinity goes to 0 like not-a-number, not to
            // 1.
            e.time = std::isfinite(e.time) ? std::clamp(e.time, 0.f, 1.f) : 0.f;
        }
    }
    // Parameters the state reads: a missing or mistyped one is reported now, and the state
    // then plays as if it named none.
    const struct {
        // Points into the state being added, so clearing a bad name below changes the state
        // itself.
        std::string* name;
        int* index;
        AnimatorParameterType type;
        const char* role;
    } reads[] = {
        {&state.speedParameter, &state.speedParameterIndex, AnimatorParameterType::Float, "speed"},
        {&state.cycleOffsetParameter, &state.cycleOffsetParameterIndex,
         AnimatorParameterType::Float, "cycle offset"},
        {&state.mirrorParameter, &state.mirrorParameterIndex, AnimatorParameterType::Bool,
         "mirror"}};
    // Each index is set to -1 before the lookup, so a value the caller left there does not survive
    // for an empty or rejected name.
    for (const auto& r : reads) {
        *r.index = -1;
        if (r.name->empty()) continue;
        const int p = FindParameter(*r.name);
        // The test for -1 must come first, as it stops the cast from turning -1 into a huge
        // subscript.
        if (p < 0 || parameters_[static_cast<std::size_t>(p)].type != r.type) {
            LogError(at + ": the " + r.role + " parameter \"" + *r.name + "\" must be a " +
                     AnimatorParameterTypeName(r.type) + " parameter added before the state");
            r.name->clear();
            continue;
        }
        *r.index = p;
    }
    // Runs after the clamping, which can move events and removes the not-a-number times that would
    // break the ordering. Being stable, it keeps two events at 0.4 in the order they were added.
    std::stable_sort(
        state.clip.events.begin(), state.clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Transitions come through AddTransition, where they are checked.
    std::vector<AnimatorTransition> pending = std::move(state.transitions);
    // The stored state starts with no transitions, and only those that pass the checks are put
    // back.
    state.transitions.clear();
    // Stored before its transitions are checked, so that one leading back to this same state finds
    // its destination.
    states_.push_back(std::move(state));
    if (entry_ < 0) entry_ = static_cast<int>(states_.size()) - 1;
    bool ok = true;
    for (AnimatorTransition& t : pending) {
        // AddTransition stands left of && so it runs even after an earlier failure; swapped, the
        // first refusal would skip the rest. The name stays valid during the call because states_
        // itself does not grow there.
        ok = AddTransition(states_.back().name, std::move(t)) && ok;
    }
    return ok;
}

// The state must already have been added; an unknown name leaves the previous entry state in
// place.
bool AnimatorController::SetEntryState(std::string_view name) {
    const int i = FindState(name);
    if (i < 0) {
        LogError(Where(name_) + ": no state \"" + std::string(name) + "\" to enter at");
        return false;
    }
    entry_ = i;
    return true;
}

// Leaves the controller alone but writes into t: the resolved indices and the repaired timings. On
// failure t may be half filled in, so both callers store it only after a true result.
bool AnimatorController::Validate(AnimatorTransition& t, std::string_view from) const {
    const std::string at =
        Where(name_) + ", transition " + std::string(from) + " -> " + t.destination;
    t.destinationIndex = FindState(t.destination);
    if (t.destinationIndex < 0) {
        LogError(at + ": no state \"" + t.destination + "\"");
        return false;
    }
    for (AnimatorCondition& c : t.conditions) {
        const int p = FindParameter(c.parameter);
        c.parameterIndex = p;
        if (p < 0) {
            LogError(at + ": no parameter \"" + c.parameter + "\"");
            return false;
        }
        const AnimatorParameterType type = parameters_[static_cast<std::size_t>(p)].type;
        if (!FitsKind(c.mode, type)) {
            LogError(at + ": condition " + ModeName(c.mode) + " does not apply to the " +
                     AnimatorParameterTypeName(type) + " \"" + c.parameter + "\"");
            return false;
        }
        // Checked for every mode, including If and IfNot, and refused instead of replaced.
        if (!std::isfinite(c.threshold)) {
            LogError(at + ": threshold of \"" + c.parameter + "\" is not a finite number");
            return false;
        }
    }
    if (t.conditions.empty() && !t.hasExitTime) {
        LogError(at + ": needs a condition or an exit time");
        return false;
    }
    t.duration = NonNegative(t.duration, at, "blend duration");
    // An exit time that is not in use is left as it is, without a message.
    if (t.hasExitTime) t.exitTime = NonNegative(t.exitTime, at, "exit time");
    // Unlike the two times above, an offset may be negative or above 1: -0.25 is kept.
    if (!std::isfinite(t.offset)) {
        LogError(at + ": offset is not a finite number; using 0");
        t.offset = 0.f;
    }
    return true;
}

// Appends at the end, so the order of calls is the order in the state's list. A refused transition
// leaves that list unchanged.
bool AnimatorController::AddTransition(std::string_view from, AnimatorTransition transition) {
    const int source = FindState(from);
    if (source < 0) {
        LogError(Where(name_) + ": no state \"" + std::string(from) + "\" to leave from");
        return false;
    }
    if (!Validate(transition, from)) return false;
    states_[static_cast<std::size_t>(source)].transitions.push_back(std::move(transition));
    return true;
}

bool AnimatorController::AddAnyStateTransition(AnimatorTransition transition) {
    // "Any State" is only a label for the messages and is not looked up as a state.
    if (!Validate(transition, "Any State")) return false;
    anyState_.push_back(std::move(transition));
    return true;
}

// Compares names exactly, case included. AddState refuses duplicates, so the first match is the
// only one.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameterByHash(int hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
