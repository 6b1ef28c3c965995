// A war-drone pad: the player buys a drone by standing on it, coins flowing from the player
// into the pad a step at a time until the price is paid; then the drone is made at the pad and
// joins the player. A pad sells one drone. What was paid and whether the drone was bought are
// kept for the level, so a restarted level goes on with the payment and gives the drone back;
// completing the level clears both.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "bases/HelperPayment.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"

class BaseStackItem;
class WarDrone;

// The pad's trigger, price display, progress ring, status, id, payment interval and paid coins
// are those of every coin pad; the pad's own are below.
class WarDroneBase : public CoinPayArea {
    LW_COMPONENT(WarDroneBase)

    // The pad's timer takes a step only once the full interval has passed.
    WarDroneBase() : CoinPayArea(0.f) { payAmount = 10.f; }

    // --- settings (scene data) -------------------------------------------------------------------
    float droneCost = 0.f;  // price in coins; payAmount is 1% of it from the start on
    engine::Ref<engine::Transform> droneSpawnPoint;  // where a bought drone starts; its parent
    engine::Ref<WarDrone> warDroneTemplate;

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
    void PaymentStep() override { PayWithCoin(); }
    // Not destroyed, usable, in play and no finger on the screen.
    bool TakesPayments() const override;
    // Makes a drone at the spawn point and gives it to the player; the pad closes. With true
    // the saved drone count goes up by one.
    WarDrone* SpawnWarDrone(bool isDroneAmountIncreaseable);
    // The resource path: where the next handed-over item goes, taking it, and spending the
    // last one for a drone.
    glm::vec3 GetStackPos();
    void GiveResource(BaseStackItem* item);
    void PayWithResource();

    // The drones this pad made in this session.
    int SpawnedCount() const { return spawned_; }

    // --- engine hooks ----------------------------------------------------------------------------
    void Start() override;
    // A sold pad takes no more payments and hides its price; while the player stands on it
    // its label says it is sold.
    void Update() override;
    void OnDestroy() override;

    bool IsSold() const { return sold_; }

protected:
    float RemainingCoins() const override { return remainingAmount(); }
    bool IsLocked() const override;
    void ShowPrice() override { ShowProgress(); }

private:
    void OnLevelCompleted();
    void Close();
    void ShowProgress();
    engine::Routine GiveBackRoutine();

    bool PlayerStandsOnPad() const;

    engine::Subscription levelCompleteSub_;
    int spawned_ = 0;
    bool sold_ = false;
    bool soldShown_ = false;  // the canvas is up with the sold label
};
