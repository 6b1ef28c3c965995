#include "toolkit/pool/PoolableObject.h"

#include "toolkit/pool/ObjectPooler.h"

void PoolableObject::Activate() {
    gameObject()->SetActive(true);
    Init();
    isActive_ = true;
}

void PoolableObject::Deactivate() {
    isActive_ = false;
    // Taken out before the call, so a callback that hands the object out again and sets a
    // new callback does not have it wiped below.
    auto callback = std::move(OnDeactivate);
    OnDeactivate = nullptr;
    if (callback) callback(this);
    CleanUp();
    if (ObjectPooler::HasInstance() && !isActive_) {
        transform()->SetParent(ObjectPooler::Instance()->transform(), true);
    }
    if (!isActive_) gameObject()->SetActive(false);
}
