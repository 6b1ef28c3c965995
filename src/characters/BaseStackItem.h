// An item that sits in a carried pile and flies into it or out of it: ammunition and resource
// boxes (AmmoBoxStackItem) and the coins a character pays with (PaymentCoin). Pooled.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Object.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class Transform;
}
class KorvelCollectAnimation;
class KorvelDeliverAnimation;

class BaseStackItem : public PoolableObject {
public:
    // Found on the same object the first time they are needed.
    engine::Ref<KorvelCollectAnimation> collectAnimation;
    engine::Ref<KorvelDeliverAnimation> deliverAnimation;

    // Flies to the point `offset` in `root`'s local space (following root as it moves).
    virtual void CollectAnimation(engine::Transform* root, const glm::vec3& offset,
                                  std::function<void()> onComplete, bool canTriggerHaptic);
    // Stops a collect flight without its completion, then flies to the target.
    virtual void DeliverAnimation(const glm::vec3& targetPos, const glm::quat& targetRot,
                                  std::function<void()> onComplete, bool canTriggerHaptic);

    // Flights end with the item's use (the pool stops them).
    void CleanUp() override;

    KorvelCollectAnimation* Collector();
    KorvelDeliverAnimation* Deliverer();

protected:
    BaseStackItem() = default;
    BaseStackItem(const BaseStackItem& other) : PoolableObject(other) {}
};
