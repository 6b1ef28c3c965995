// The part of a dropped coin that the coin drone deals with: whether the drone has chosen it,
// its flight into the drone, and the pull of every coin lying around the one the drone flew
// to. Sits beside the coin's CurrencyFlowObject on the pooled coin object.
//
// The drone is any component with `engine::Transform* CoinMovePoint()` (where gathered coins
// fly to) and `void GatherCoin()` (books one coin's value).
#pragma once

#include <algorithm>
#include <array>
#include <glm/vec2.hpp>

#include "drones/CoinManager.h"
#include "economy/CurrencyFlowObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

class CoinHandler : public engine::Component {
    LW_COMPONENT(CoinHandler)

    static constexpr glm::vec2 moveTimeRange{0.5f, 1.f};  // seconds of a flight into the drone
    static constexpr float gatherRadius = 5.f;
    static constexpr int kGatherBufferSize = 200;

    engine::Ref<CurrencyFlowObject> flowObject;

    // The drone has chosen this coin, or the coin is flying to the drone.
    bool IsTargeted() const { return isTargeted_; }
    void SetTarget(bool targeted) { isTargeted_ = targeted; }

    // Back to the pool (the coin's pooled component), unmarked.
    void Deactivate();

    // Sends every coin whose sensor (layer "CoinSensor") lies within gatherRadius of this one
    // to the drone, this one included; returns the longest flight time, 0 if none.
    template <class Drone>
    float GatherCoinsAround(Drone& drone);
    // The same around a spot: the drone gathers where its coin lay even when a character has
    // picked that coin up on the way. Coins already flying to a drone are left to it, so two
    // drones over one heap never book a coin twice.
    template <class Drone>
    static float GatherCoinsAt(const glm::vec3& centre, Drone& drone);
    // One coin's flight into the drone: unregistered and marked now, booked on arrival. The body
    // is held still for the flight (a falling body would fight the tween). A coin already on
    // its way to a drone ignores the call and gives 0.
    template <class Drone>
    float MoveToDrone(Drone& drone);

    // On its way into a drone.
    bool IsFlyingToDrone() const { return isFlyingToDrone_; }

    // A coin going back to the pool is neither marked nor listed any more.
    void OnDisable() override;

private:
    engine::Rigidbody* Body() const;
    static std::array<engine::Collider*, kGatherBufferSize>& GatherBuffer();

    bool isTargeted_ = false;
    bool isFlyingToDrone_ = false;
    bool bodyWasKinematic_ = false;
};

template <class Drone>
float CoinHandler::GatherCoinsAround(Drone& drone) {
    return GatherCoinsAt(transform()->position(), drone);
}

template <class Drone>
float CoinHandler::GatherCoinsAt(const glm::vec3& centre, Drone& drone) {
    auto& buffer = GatherBuffer();
    const int layer = engine::LayerMask::NameToLayer("CoinSensor");
    const int mask = layer >= 0 ? (1 << layer) : 0;
    const int found = engine::Physics::OverlapSphereNonAlloc(
        centre, gatherRadius, buffer, mask, engine::QueryTriggerInteraction::Collide);
    // Taken out of the shared buffer first: the flights below may run other queries.
    std::array<engine::Ref<CoinHandler>, kGatherBufferSize> coins;
    int count = 0;
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = buffer[static_cast<std::size_t>(i)];
        engine::Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
        CoinHandler* coin = body ? body->gameObject()->GetComponent<CoinHandler>() : nullptr;
        if (!coin || coin->isFlyingToDrone_) continue;
        auto* end = coins.begin() + count;
        if (std::find(coins.begin(), end, coin) != end) continue;  // one coin, two sensors
        coins[static_cast<std::size_t>(count++)] = coin;
    }
    float longest = 0.f;
    for (int i = 0; i < count; ++i) {
        if (CoinHandler* coin = coins[static_cast<std::size_t>(i)].get()) {
            longest = std::max(longest, coin->MoveToDrone(drone));
        }
    }
    return longest;
}

template <class Drone>
float CoinHandler::MoveToDrone(Drone& drone) {
    if (isFlyingToDrone_) return 0.f;
    const float duration = engine::Random::Range(moveTimeRange.x, moveTimeRange.y);
    if (CoinManager* manager = CoinManager::Instance()) manager->RemoveCoin(this);
    SetTarget(true);
    isFlyingToDrone_ = true;
    if (engine::Rigidbody* body = Body()) {
        bodyWasKinematic_ = body->isKinematic();
        body->SetVelocity(glm::vec3(0.f));
        body->SetIsKinematic(true);
    }
    engine::Transform* point = drone.CoinMovePoint();
    const glm::vec3 to = point ? point->position() : drone.transform()->position();
    engine::Ref<CoinHandler> self(this);
    engine::Ref<Drone> droneRef(&drone);
    engine::Tween::Move(transform(), to, duration)
        .SetEase(engine::Ease::InSine)
        .OnComplete([self, droneRef] {
            if (CoinHandler* coin = self.get()) {
                coin->SetTarget(false);
                coin->Deactivate();
            }
            if (Drone* d = droneRef.get()) d->GatherCoin();
        });
    return duration;
}
