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
    if (CoinManager::HasInstance()) CoinManager::Instance()->RemoveCoin(this);
}

std::array<engine::Collider*, CoinHandler::kGatherBufferSize>& CoinHandler::GatherBuffer() {
    static std::array<engine::Collider*, kGatherBufferSize> buffer{};
    return buffer;
}
