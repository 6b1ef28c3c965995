/*
 * Slides a door's leaf with a 0.2 s local-Y tween and switches its collider to match, two flags
 * turning repeated calls during one move into no-ops.
 */
#include "bases/DoorController.h"

#include "engine/tween/Tween.h"

void DoorController::Open() {
    if (isOpening) return;
    isOpening = true;
    isClosing = false;
    // The tween's callback runs later, when the door may be gone, so it holds a Ref and tests it.
    engine::Ref<DoorController> self(this);
    engine::Tween::LocalMoveY(visual.get(), OpenHeight, MoveDuration).OnComplete([self] {
        if (DoorController* door = self.get()) {
            door->isOpening = false;
            if (engine::Collider* c = door->physicsCollider.get()) c->SetEnabled(false);
        }
    });
}

void DoorController::Close() {
    if (isClosing) return;
    isOpening = false;
    isClosing = true;
    if (engine::Collider* c = physicsCollider.get()) c->SetEnabled(true);
    engine::Ref<DoorController> self(this);
    engine::Tween::LocalMoveY(visual.get(), 0.f, MoveDuration).OnComplete([self] {
        if (DoorController* door = self.get()) door->isClosing = false;
    });
}
