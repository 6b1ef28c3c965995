/*
 * Connects the pad with its drone: a character's contact is passed on as a wake-up and the
 * building's destruction as a forced low battery. In the other direction, the drone's state and
 * timer are read each frame to paint the ring, so no battery state is kept here. Drone, status and
 * ring are each tested before use, and a missing one just skips its part.
 */
#include "drones/CoinDroneBase.h"

#include "bases/BuildingStatus.h"
#include "drones/CoinDrone.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

bool CoinDroneBase::IsCoinDroneAwake() const {
    const CoinDrone* drone = coinDrone.get();
    return drone && drone->currentState != CoinDrone::States::Standby;
}

float CoinDroneBase::RingFill() const {
    const CoinDrone* drone = coinDrone.get();
    if (!drone || drone->currentState == CoinDrone::States::Standby ||
        drone->currentState == CoinDrone::States::Intro) {
        return 1.f;
    }
    // A low battery empties the ring whatever the timer says. The negated test also catches a NaN
    // maximum, so the division below gets a positive divisor: 45 of 90 seconds gives 0.5.
    if (drone->isLowBattery || !(drone->batteryMaxTime > 0.f)) return 0.f;
    const float share = drone->batteryTimer / drone->batteryMaxTime;
    return share < 0.f ? 0.f : (share > 1.f ? 1.f : share);
}

void CoinDroneBase::Start() {
    if (BuildingStatus* s = status.get()) {
        destroyedSub_ = s->OnDestroyed.Subscribe([this] { OnBuildingDestroyed(); });
    }
}

void CoinDroneBase::Update() {
    engine::Image* ring = batteryRing.get();
    if (!ring) return;
    ring->SetFillAmount(RingFill());
    ring->SetColor(IsCoinDroneAwake() ? ringFlyingColor : ringReadyColor);
}

void CoinDroneBase::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(CharacterTag)) return;
    if (const BuildingStatus* s = status.get(); s && s->IsDestroyed()) return;
    if (CoinDrone* drone = coinDrone.get()) drone->WakeUp();
}

void CoinDroneBase::OnBuildingDestroyed() {
    if (CoinDrone* drone = coinDrone.get()) drone->ForceLowBattery();
}
