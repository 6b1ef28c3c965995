#include "hud/UiElement.h"

#include "engine/scene/Object.h"
#include "toolkit/wait/Wait.h"

void UiElement::Activate(bool isInstant, float duration, float delay) {
    isActive = true;
    if (isInstant) {
        Appear(true, 0.f);
        return;
    }
    // A Ref, not `this`: the element may be gone by the time the wait ends.
    engine::Ref<UiElement> self(this);
    Wait::JustWait(delay).OnComplete([self, duration] {
        if (UiElement* e = self.get()) e->Appear(false, duration);
    });
}

void UiElement::Deactivate(bool isInstant, float duration, float delay) {
    isActive = false;
    if (isInstant) {
        Disappear(true, 0.f);
        return;
    }
    engine::Ref<UiElement> self(this);
    Wait::JustWait(delay).OnComplete([self, duration] {
        if (UiElement* e = self.get()) e->Disappear(false, duration);
    });
}

void UiElement::Appear(bool /*isInstant*/, float /*duration*/) {}

void UiElement::Disappear(bool /*isInstant*/, float /*duration*/) {}
