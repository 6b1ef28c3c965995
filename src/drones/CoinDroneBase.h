// The coin drone's pad: a building of its base. A character standing on it wakes the drone;
// when the building is destroyed the drone comes home after its current coin run. A ring
// round the pad shows the battery left while the drone flies and stays full while it sleeps.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

class BuildingStatus;
class CoinDrone;
namespace engine {
class Collider;
}

class CoinDroneBase : public engine::Component {
    LW_COMPONENT(CoinDroneBase)

    // --- settings ---------------------------------------------------------------------------
    engine::Ref<engine::Transform> landPoint;  // where the drone lands
    engine::Ref<CoinDrone> coinDrone;
    engine::Ref<BuildingStatus> status;
    engine::Ref<engine::Image> batteryRing;
    engine::Color ringReadyColor{0.3f, 0.9f, 1.f, 0.9f};
    engine::Color ringFlyingColor{1.f, 0.8f, 0.2f, 0.95f};

    static constexpr const char* CharacterTag = "Character";

    // --- properties -------------------------------------------------------------------------
    engine::Transform* LandPoint() const { return landPoint.get(); }
    // The drone is anywhere but asleep on the pad.
    bool IsCoinDroneAwake() const;
    // What the ring shows: the share of the battery left while the drone is up, 1 asleep.
    float RingFill() const;

    // --- hooks ------------------------------------------------------------------------------
    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void OnBuildingDestroyed();

    engine::Subscription destroyedSub_;
};
