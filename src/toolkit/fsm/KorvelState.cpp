#include "toolkit/fsm/KorvelState.h"

#include <utility>

KorvelState& KorvelState::OnStart(KorvelAction action) {
    onStartAction = std::move(action);
    isStart = true;
    return *this;
}

KorvelState& KorvelState::OnUpdate(KorvelAction action) {
    onUpdateAction = std::move(action);
    isUpdate = true;
    return *this;
}

KorvelState& KorvelState::OnEnd(KorvelAction action) {
    onEndAction = std::move(action);
    isEnd = true;
    return *this;
}

// A flag set without its action (possible only by writing the public fields) runs nothing
// rather than calling an empty callable.
bool KorvelState::RunStart() {
    if (!isStart || !onStartAction) return false;
    onStartAction();
    return true;
}

bool KorvelState::RunUpdate() {
    if (!isUpdate || !onUpdateAction) return false;
    onUpdateAction();
    return true;
}

bool KorvelState::RunEnd() {
    if (!isEnd || !onEndAction) return false;
    onEndAction();
    return true;
}
