/*
 * Opens and closes a panel by scaling its animated part, with the root active from the start of
 * Open to the end of Close. Both share one tween, so either call can reverse the other midway,
 * while repeating a call under way does nothing.
 */
#include "hud/UIPopIn.h"

#include "engine/tween/Tween.h"

void UIPopIn::Open() {
    if (isOpening) return;
    engine::GameObject* r = root.get();
    engine::Transform* t = animated.get();
    if (!r || !t) return;
    tween.Kill(false);
    isOpening = true;
    isClosing = false;
    r->SetActive(true);
    t->SetLocalScale(glm::vec3(0.f));
    // The callback uses a bare `this`, so it checks that the owner still exists before touching
    // any member.
    engine::Ref<engine::Component> self = owner;
    tween = engine::Tween::Scale(t, 1.f, duration)
                .SetEase(engine::Ease::OutBack)
                .OnComplete([this, self] {
                    if (self) isOpening = false;
                });
}

void UIPopIn::Close() {
    if (isClosing) return;
    engine::GameObject* r = root.get();
    engine::Transform* t = animated.get();
    if (!r || !t) return;
    tween.Kill(false);
    isClosing = true;
    isOpening = false;
    engine::Ref<engine::Component> self = owner;
    tween = engine::Tween::Scale(t, 0.f, duration)
                .SetEase(engine::Ease::InBack)
                .OnComplete([this, self] {
                    if (!self) return;
                    if (engine::GameObject* go = root.get()) go->SetActive(false);
                    isClosing = false;
                });
}
