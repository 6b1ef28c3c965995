#include "toolkit/fsm/KorvelStateMachine.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

KorvelState* KorvelStateMachineCore::Checked(int position, const char* action) {
    KorvelState* state = StateAt(position);
    if (!state) {
        engine::LogError(
            fmt::format("KorvelStateMachine: no state {} to run its {} action ({} "
                        "states created)",
                        position, action, states.size()));
    }
    return state;
}

KorvelState& KorvelStateMachineCore::AddKorvelState(KorvelState state) {
    KorvelState* added = nullptr;
    if (store.capacity() == 0) store.reserve(kDefaultCapacity);  // the first state: room made
    if (store.size() < store.capacity()) {
        store.push_back(std::move(state));  // within the capacity: nothing moves
        added = &store.back();
    } else {
        more.push_back(std::make_unique<KorvelState>(std::move(state)));
        added = more.back().get();
    }
    const int position = added->StateNo;
    if (position < 0 || static_cast<std::size_t>(position) > states.size()) {
        // Out of order with a gap: there is no such position yet. Keep the state at the end
        // so nothing is lost, and say so; the owner's creation order is wrong.
        engine::LogError(
            fmt::format("KorvelStateMachine: state {} created out of order with "
                        "only {} states before it; added at the end",
                        position, states.size()));
        states.push_back(added);
    } else {
        states.insert(states.begin() + position, added);
    }
    // Still in order while each new state went to the store's end at the last position.
    inOrder = inOrder && more.empty() && position + 1 == static_cast<int>(states.size()) &&
              states.back() == added;
    return *added;
}

void KorvelStateMachineCore::InitNo(int startState) {
    if (isInitDone) return;
    currentState = startState;
    lastState = startState;
    if (KorvelState* state = Checked(currentState, "start")) state->RunStart();
    isInitDone = true;
}

void KorvelStateMachineCore::RunMachine() {
    if (currentState == lastState) {
        if (KorvelState* state = Checked(currentState, "update")) state->RunUpdate();
        return;
    }
    if (KorvelState* leaving = Checked(lastState, "end")) leaving->RunEnd();
    lastState = currentState;
    if (KorvelState* entering = Checked(currentState, "start")) entering->RunStart();
    if (KorvelState* current = Checked(currentState, "update")) current->RunUpdate();
}
