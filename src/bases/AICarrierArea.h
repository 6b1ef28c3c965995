// The pay area of a base where the player buys carriers: standing still on it moves coins into
// it step by step (a flying coin each step) while the ring fills and the label counts down;
// at the price a carrier appears at the spawn point and starts fetching boxes from the base's
// factory for the turrets. Carriers can be bought again and again, one per visit. Paid coins
// and the number of carriers are saved per area id and come back on a restart; a lost base or
// a completed level clears them.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
class Collider;
class Image;
class Label;
class Transform;
}  // namespace engine
class AmmoFactory;
class BaseController;
class BuildingStatus;
class CharacterHandler;

class AICarrierArea : public engine::Component {
    LW_COMPONENT(AICarrierArea)

    // --- settings ----------------------------------------------------------------------------
    float aiCost = 0.f;                        // coins for one carrier
    float payInterval = 0.01f;                 // seconds between two payment steps
    int id = 0;                                // names the saved keys; unique among carrier areas
    engine::Ref<CharacterHandler> aiTemplate;  // inactive carrier to copy
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Label> remainingCoinText;
    engine::Ref<AmmoFactory> ammoFactory;
    engine::Ref<engine::Transform> aiSpawnPoint;
    engine::Ref<engine::Transform> aiMidPoint;
    engine::Ref<BaseController> baseController;
    engine::Ref<BuildingStatus> status;
    engine::Ref<engine::Transform> regularVisual;  // hidden once a carrier has been bought
    engine::Ref<engine::Transform> brokenVisual;
    bool isUsable = true;

    // --- run-time ----------------------------------------------------------------------------
    std::vector<engine::Ref<CharacterHandler>> aiList;
    float payAmount = 0.f;  // one payment step
    float paidAmount = 0.f;
    float payTimer = 0.f;
    bool isBuyable = true;  // false from a sale until the player steps off
    bool isStatusRegistered = false;

    // A damaged save cannot bring back more carriers than this.
    static constexpr int kMaxSavedCarriers = 50;
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kRespawnInterval = 2.f;

    float RemainingAmount() const { return aiCost - paidAmount; }
    void SetUsable(bool usable) { isUsable = usable; }
    // True while a step would be taken now (apart from the timer and the player's coins).
    bool TakesPayments() const;

    // Creates one carrier at the spawn point with its targets; a purchase (not a respawn)
    // also counts it in the saved number and plays the purchase haptic.
    CharacterHandler* OpenAI(bool isAIAmountIncreaseable);
    // One payment step (the player pays, the ring and label follow, the price makes a carrier).
    void PaymentStep();

    // Listeners of the area's building status and of the level's completion.
    void Destroy();
    void Repair();
    void OnLevelCompleted();

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void StartSteps();
    void SetLabelVisible(bool visible);
    engine::Routine StartRoutine();
    engine::Routine RespawnRoutine();

    engine::Subscription levelCompleteSub_;
    engine::Subscription statusDestroyedSub_;
    engine::Subscription statusRepairedSub_;
};
