// One hand of the touch hints: it plays a press when its finger goes down and clears the press
// flag itself when the press animation ends.
#pragma once

#include "characters/input/AnimatorHook.h"
#include "engine/scene/Component.h"

class TouchGestureHandController : public engine::Component {
    LW_COMPONENT(TouchGestureHandController)

    AnimatorHook animator;

    bool isPressed() const { return isPressed_; }
    // Sets the animator flag "isPressed".
    void Press();
    // Called from the end of the press animation: clears "isPressed".
    void HandStop();

private:
    bool isPressed_ = false;
};
