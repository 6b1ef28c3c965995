// The pay area of a base where the player buys carriers: standing still on it moves coins into
// it step by step (a flying coin each step) while the ring fills and the label counts down;
// at the price a carrier appears at the spawn point and starts fetching boxes from the base's
// factory for the turrets. Carriers can be bought again and again, one per visit. Paid coins
// and the number of carriers are saved per area id and come back on a restart; a lost base or
// a completed level clears them.
#pragma once

#include <string>
#include <vector>

#include "bases/HelperPayment.h"
#include "engine/routine/Routine.h"

class AmmoFactory;

class AICarrierArea : public HelperPayArea {
    LW_COMPONENT(AICarrierArea)

    // --- settings (besides those of every helper area; aiCost is one carrier's price) --------
    engine::Ref<AmmoFactory> ammoFactory;
    engine::Ref<engine::Transform> aiMidPoint;
    // regularVisual is hidden once a carrier has been bought; baseController is the base
    // whose turrets the carriers supply.

    // --- run-time ----------------------------------------------------------------------------
    std::vector<engine::Ref<CharacterHandler>> aiList;
    bool isBuyable = true;  // false from a sale until the player steps off

    // A damaged save cannot bring back more carriers than this.
    static constexpr int kMaxSavedCarriers = 50;
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kRespawnInterval = 2.f;

    bool TakesPayments() const override;

    // Creates one carrier at the spawn point with its targets; a purchase (not a respawn)
    // also counts it in the saved number and plays the purchase haptic.
    CharacterHandler* OpenAI(bool isAIAmountIncreaseable);
    // A full payment buys one carrier; the next waits until the player has stepped off.
    void PaymentStep() override;

    void Destroy() override;
    void Repair() override;
    void OnLevelCompleted() override;

    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    std::string PaidAmountKey() const override;
    // After a sale: step off to buy the next carrier.
    const char* SoldReason() const override { return isBuyable ? nullptr : StepOffText; }

private:
    void StartSteps();
    engine::Routine StartRoutine();
    engine::Routine RespawnRoutine();
};
