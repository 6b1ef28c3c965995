/*
 * Gates clicks on the button's own flag, its active state and the fade groups above it.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() &&
           CanvasGroup::GroupsAllowInteraction(*gameObject());
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

bool Button::Click() {
    // A refused click raises neither event, so the shared OnAnyClick stays silent too.
    if (!IsInteractable()) return false;
    OnAnyClick.Invoke();
    onClick.Invoke();
    return true;
}

}  // namespace engine
