// A war-drone pad: the player buys a drone by standing on it, coins flowing from the player
// into the pad a step at a time until the price is paid; then the drone is made at the pad and
// joins the player. A pad sells one drone. What was paid and whether the drone was bought are
// kept for the level, so a restarted level goes on with the payment and gives the drone back;
// completing the level clears both.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
class Collider;
class Image;
class Label;
class Transform;
}  // namespace engine
class BaseStackItem;
class BuildingStatus;
class WarDrone;

class WarDroneBase : public engine::Component {
    LW_COMPONENT(WarDroneBase)

    // --- settings (scene data) -------------------------------------------------------------------
    float droneCost = 0.f;      // price in coins
    float payAmount = 10.f;     // coins per payment step; 1% of the price from the start on
    float payInterval = 0.01f;  // seconds of physics time between payment steps
    engine::Ref<engine::Transform> droneSpawnPoint;  // where a bought drone starts; its parent
    engine::Ref<engine::Image> fillImage;            // payment progress
    engine::Ref<engine::Collider> collider;          // the pad's trigger
    engine::Ref<engine::Canvas> canvas;              // the price display
    engine::Ref<engine::Label> remainingCoinText;
    engine::Ref<WarDrone> warDroneTemplate;
    engine::Ref<BuildingStatus> status;  // a destroyed pad takes no payments
    int id = 0;                          // tells the pads' saved values apart

    // --- run-time --------------------------------------------------------------------------------
    float paidAmount = 0.f;
    float payTimer = 0.f;
    bool isUsable = true;

    // Art this component does not drive.
    engine::Ref<engine::GameObject> visual;
    engine::Ref<engine::GameObject> regularVisual;
    engine::Ref<engine::GameObject> brokenVisual;

    // The second way to pay, with resource items a character hands over; laid out like a
    // turret's box slots (rows over the stack points, columns spaced upwards).
    float spawnPointColumnYSpacing = 2.f;
    std::vector<engine::Ref<engine::Transform>> stackPoints;
    std::vector<engine::Ref<BaseStackItem>> resources;
    int currAmmoPointRaw = 0;
    int currAmmoPointColumn = 0;

    float remainingAmount() const { return droneCost - paidAmount; }

    // --- operations ------------------------------------------------------------------------------
    // One payment step from the player's coins.
    void PayWithCoin();
    // Makes a drone at the spawn point and gives it to the player; the pad closes. With true
    // the saved drone count goes up by one.
    WarDrone* SpawnWarDrone(bool isDroneAmountIncreaseable);
    void SetUsable(bool usable) { isUsable = usable; }
    // The resource path: where the next handed-over item goes, taking it, and spending the
    // last one for a drone.
    glm::vec3 GetStackPos();
    void GiveResource(BaseStackItem* item);
    void PayWithResource();

    // The drones this pad made in this session.
    int SpawnedCount() const { return spawned_; }

    // --- engine hooks ----------------------------------------------------------------------------
    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void OnLevelCompleted();
    void Close();
    void ShowProgress();
    engine::Routine GiveBackRoutine();

    engine::Subscription levelCompleteSub_;
    int spawned_ = 0;
};
