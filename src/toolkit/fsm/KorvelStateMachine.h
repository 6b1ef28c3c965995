// A small state machine whose states are the values of an enumeration (0, 1, 2, ... without
// gaps). The owner changes the state by number at any time; the switch (leave the old state,
// enter the new one) happens at the next tick. Used by the character, the zombie and the
// coin drone.
//
//   machine = KorvelStateMachine<States>::CreateStateMachine(7);
//   machine.CreateKorvelState(States::Intro, [this] { IntroStart(); }, [this] { IntroLoop(); },
//                             [this] { IntroEnd(); });
//   ...one per value, in ascending order...
//   machine.Init(States::Intro);
//   machine.ChangeState(States::Run);   // from the owner's CurrentState setter
//   machine.RunMachine();               // once per frame
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "toolkit/fsm/KorvelState.h"

// The part of the machine that knows only state numbers.
class KorvelStateMachineCore {
public:
    // `capacity`: how many states the store holds side by side (0: kDefaultCapacity, made
    // at the first state).
    explicit KorvelStateMachineCore(std::size_t capacity = 0) {
        store.reserve(capacity);
        states.reserve(capacity);
    }
    // A machine's actions are bound to their owner: it is made anew, never copied.
    KorvelStateMachineCore(const KorvelStateMachineCore&) = delete;
    KorvelStateMachineCore& operator=(const KorvelStateMachineCore&) = delete;
    KorvelStateMachineCore(KorvelStateMachineCore&&) noexcept = default;
    KorvelStateMachineCore& operator=(KorvelStateMachineCore&&) noexcept = default;

    // One tick: if the asked-for state differs from the running one, run the old state's end
    // action, then the new one's start action, then the update action of whatever state is
    // current after that; otherwise the running state's update action. currentState is read
    // after every action, so a change made in an end or start action acts in this tick.
    void RunMachine();

    // Inserts the state at the position given by its number (later entries move up by one)
    // and returns it. The reference stays valid for the machine's lifetime.
    KorvelState& AddKorvelState(KorvelState state);

    int CurrentStateNo() const { return currentState; }
    int LastStateNo() const { return lastState; }
    bool IsInitDone() const { return isInitDone; }
    std::size_t StateCount() const { return states.size(); }
    // The state at that position, or null when there is none.
    KorvelState* StateAt(int position) {
        // Created in order (the usual case): each state sits at its position in the store.
        if (inOrder) {
            return position >= 0 && static_cast<std::size_t>(position) < store.size()
                       ? &store[static_cast<std::size_t>(position)]
                       : nullptr;
        }
        return position >= 0 && static_cast<std::size_t>(position) < states.size()
                   ? states[static_cast<std::size_t>(position)]
                   : nullptr;
    }

protected:
    void InitNo(int startState);
    void ChangeStateNo(int targetState) { currentState = targetState; }

    // What a tick reads first (the machine's first bytes), then the store's start.
    int currentState = 0;
    int lastState = 0;
    bool isInitDone = false;
    // Every state so far was created at the next position and sits in the store: position i
    // is store[i], and a tick needs no look-up in `states`.
    bool inOrder = true;

    static constexpr std::size_t kDefaultCapacity = 8;
    // The states themselves, in the order they were created, side by side (a machine's tick
    // reads one of them; a crowd's machines each read theirs from one block). The store never
    // grows past the capacity it was given, so a state handed out keeps its address; states
    // beyond it are held one by one in `more`.
    std::vector<KorvelState> store;
    std::vector<std::unique_ptr<KorvelState>> more;
    // The states by position (later entries move up when one is inserted before them).
    std::vector<KorvelState*> states;

private:
    // The state at that position; logs and gives null when the machine has none there.
    KorvelState* Checked(int position, const char* action);
};

template <class E>
class KorvelStateMachine : public KorvelStateMachineCore {
public:
    using StateType = E;

    // valueCount is the number of values of E (there is no way to count them here); it only
    // sets the list's capacity.
    static KorvelStateMachine CreateStateMachine(std::size_t valueCount = 0) {
        return KorvelStateMachine(valueCount);
    }

    explicit KorvelStateMachine(std::size_t valueCount = 0) : KorvelStateMachineCore(valueCount) {}

    // A state for that value with no actions set.
    KorvelState& CreateKorvelState(E value) {
        return AddKorvelState(KorvelState::CreateState(value));
    }

    // A state for that value with all three actions set.
    KorvelState& CreateKorvelState(E value, KorvelAction start, KorvelAction update,
                                   KorvelAction end) {
        return CreateKorvelState(value)
            .OnStart(std::move(start))
            .OnUpdate(std::move(update))
            .OnEnd(std::move(end));
    }

    // Enters the start state (its start action runs now, its update at the first tick).
    // Does nothing once done.
    void Init(E startState) { InitNo(ConvertToInt(startState)); }

    // Asks for a state; nothing happens until the next tick.
    void ChangeState(E targetState) { ChangeStateNo(ConvertToInt(targetState)); }

    E CurrentState() const { return static_cast<E>(currentState); }
};
