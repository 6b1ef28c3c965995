/*
 * Hands each flight of a stack item to one of two animation components, which are found or added
 * on first use and then kept in references. Both would move the same item, so starting one flight
 * first stops the other.
 */
#include "characters/BaseStackItem.h"

#include "characters/KorvelCollectAnimation.h"
#include "characters/KorvelDeliverAnimation.h"
#include "engine/scene/GameObject.h"

KorvelCollectAnimation* BaseStackItem::Collector() {
    if (!collectAnimation) {
        KorvelCollectAnimation* c = GetComponent<KorvelCollectAnimation>();
        // Added when the object has none, so an item needs no animation component set up
        // beforehand.
        if (!c) c = gameObject()->AddComponent<KorvelCollectAnimation>();
        collectAnimation = c;
    }
    return collectAnimation.get();
}

KorvelDeliverAnimation* BaseStackItem::Deliverer() {
    if (!deliverAnimation) {
        KorvelDeliverAnimation* d = GetComponent<KorvelDeliverAnimation>();
        if (!d) d = gameObject()->AddComponent<KorvelDeliverAnimation>();
        deliverAnimation = d;
    }
    return deliverAnimation.get();
}

void BaseStackItem::CollectAnimation(engine::Transform* root, const glm::vec3& offset,
                                     std::function<void()> onComplete, bool canTriggerHaptic) {
    // Reads the field instead of calling Deliverer(), which would add the component merely to stop
    // it.
    if (KorvelDeliverAnimation* d = deliverAnimation.get()) d->KillRoutine(false);
    Collector()->CollectAnimation(root, offset, std::move(onComplete), nullptr, canTriggerHaptic);
}

void BaseStackItem::DeliverAnimation(const glm::vec3& targetPos, const glm::quat& targetRot,
                                     std::function<void()> onComplete, bool canTriggerHaptic) {
    if (KorvelCollectAnimation* c = collectAnimation.get()) c->KillRoutine(false);
    Deliverer()->DeliverAnimation(targetPos, targetRot, std::move(onComplete), nullptr,
                                  canTriggerHaptic);
}

void BaseStackItem::CleanUp() {
    // An item that never flew has both references empty, and nothing is created for it here.
    if (KorvelCollectAnimation* c = collectAnimation.get()) c->KillRoutine(false);
    if (KorvelDeliverAnimation* d = deliverAnimation.get()) d->KillRoutine(false);
}
