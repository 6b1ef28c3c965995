// A control the player taps. It clicks when a finger goes down on it and comes up on it
// again while it is interactable (its own flag, and every fade group above it); sliding off
// before lifting cancels the click. Pointer down/up let press feedback react.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Component {
    LW_COMPONENT(Button)

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Active, enabled, interactable and allowed by every fade group above.
    bool IsInteractable() const;

    // The graphic that shows the button's state; the object's own graphic when unset.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

    // A finger is down on the button.
    bool isPressed() const { return pressed_; }

    // Clicks as a tap would: onClick runs if the button is interactable. Returns whether it did.
    bool Click();

    Event<> onClick;
    // Raised by every button's click, before its own onClick (the game's click sound).
    static inline Event<> OnAnyClick;
    Event<> onPointerDown;
    Event<> onPointerUp;

private:
    friend class UiEventSystem;

    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
};

}  // namespace engine
