// The pause button's icon: a stick that turns into a cross while the pause panel is open.
#pragma once

#include "characters/input/AnimatorHook.h"
#include "engine/scene/Component.h"

class UiStickController : public engine::Component {
    LW_COMPONENT(UiStickController)

    AnimatorHook animator;

    // The pause panel opened / closed.
    void ToCross() { animator.SetTrigger("ToCross"); }
    void ToStick() { animator.SetTrigger("ToStick"); }
};
