/*
 * Takes a dropped coin out of play: Deactivate unmarks it and switches it off through its
 * CurrencyFlowObject, its pooled component or the bare object, in that order, and OnDisable then
 * clears the flight state and the registry entry.
 */
#include "drones/CoinHandler.h"

void CoinHandler::Deactivate() {
    SetTarget(false);
    if (CurrencyFlowObject* flow = flowObject.get()) {
        flow->Deactivate();
    } else if (auto* pooled = GetComponent<PoolableObject>()) {
        pooled->Deactivate();
    } else {
        gameObject()->SetActive(false);
    }
}

void CoinHandler::OnDisable() {
    isTargeted_ = false;
    // MoveToDrone made the body kinematic; a coin disabled in mid-flight must get its saved
    // setting back, or it would still be held still when next used.
    if (isFlyingToDrone_) {
        isFlyingToDrone_ = false;
        if (engine::Rigidbody* body = Body()) body->SetIsKinematic(bodyWasKinematic_);
    }
    if (CoinManager::HasInstance()) CoinManager::Instance()->RemoveCoin(this);
}

std::array<engine::Collider*, CoinHandler::kGatherBufferSize>& CoinHandler::GatherBuffer() {
    static std::array<engine::Collider*, kGatherBufferSize> buffer{};
    return buffer;
}

engine::Rigidbody* CoinHandler::Body() const {
    if (CurrencyFlowObject* flow = flowObject.get()) {
        if (engine::Rigidbody* body = flow->rb.get()) return body;
    }
    return GetComponent<engine::Rigidbody>();
}
