// One state of a KorvelStateMachine: its number and up to three actions (on entering, on
// every tick, on leaving). A flag says whether each action is set and is to run.
#pragma once

#include <type_traits>

#include "engine/core/InplaceFunction.h"

// Parameterless action of a state. Owners bind member functions: [this] { RunStart(); }.
using KorvelAction = engine::InplaceFunction<void(), 48>;

// States are numbers; enumeration values are turned into their integer value.
template <class E>
constexpr int ConvertToInt(E value) {
    static_assert(std::is_enum_v<E> || std::is_integral_v<E>,
                  "state values are enumeration values or integers");
    return static_cast<int>(value);
}

// A line to itself, what a tick reads first (the number, the flags, the update action's
// table and the start of its callable): one cache line per tick.
class alignas(64) KorvelState {
public:
    int StateNo = 0;
    bool isStart = false;
    bool isUpdate = false;
    bool isEnd = false;
    KorvelAction onUpdateAction;
    KorvelAction onStartAction;
    KorvelAction onEndAction;

    // A state for that value with no actions set.
    template <class E>
    static KorvelState CreateState(E value) {
        KorvelState state;
        state.StateNo = ConvertToInt(value);
        return state;
    }

    template <class E>
    bool IsStateEqual(E value) const {
        return ConvertToInt(value) == StateNo;
    }

    // Set an action and its flag; chainable after CreateKorvelState.
    KorvelState& OnStart(KorvelAction action);
    KorvelState& OnUpdate(KorvelAction action);
    KorvelState& OnEnd(KorvelAction action);

    // Run the action if its flag is set; true when it ran.
    bool RunStart();
    bool RunUpdate();
    bool RunEnd();
};
