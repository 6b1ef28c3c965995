// What the two helper pay areas (carriers and helper turrets) share: who may pay, how much one
// payment step takes from the player, the read-outs of the ring and the label, and the reading
// of a saved paid amount; CoinPayArea, what every pad paid into by standing on it has (the
// war-drone pad too); and HelperPayArea, the component both helper areas are made from.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
class Collider;
class Image;
class Label;
class Transform;
}  // namespace engine
class BaseController;
class BuildingStatus;
class CharacterHandler;

namespace HelperPayment {

// One payment step is this share of the price.
constexpr float kStepShare = 0.01f;

// The player's own trigger: tagged "Character" on the layer "Player" (helpers are not).
bool IsPlayerCollider(const engine::Collider& other);
// Payments run only in play and while no finger is on the screen.
bool IsPaymentAllowed();

// How many coins one step takes: the step, or only what is left of the price if that is
// smaller, or every coin the player has if that is less still; 0 when the player has none
// (or owes coins) or nothing is left to pay.
double StepAmount(double coins, float payAmount, float paidAmount, float aiCost);

// One payment step at an area standing at `deliveryPos`: takes StepAmount from the player's
// coins, adds it to paidAmount, saves paidAmount under `paidKey` and flies one payment coin
// from the player to the area. Returns false (changing nothing) when nothing was paid.
bool PayStep(float& paidAmount, float payAmount, float aiCost, std::string_view paidKey,
             const glm::vec3& deliveryPos);

// The coins still needed, rounded half away from zero, with the coin icon: "43 <sprite=0>".
std::string RemainingText(float remaining);
// Ring fill paidAmount / aiCost and the label text, each when present.
void ShowProgress(engine::Image* fillImage, engine::Label* label, float paidAmount, float aiCost);

// A saved paid amount: 0 for a missing key; a value that is not a number or is below 0 reads
// as 0, and one at or above the price as one step short of it, each with a logged warning
// naming the key, so a damaged save never hands out a helper or takes coins for nothing.
float LoadPaidAmount(std::string_view key, float aiCost, float payAmount);

}  // namespace HelperPayment

// A pad the player pays coins into by standing on it: the helper areas and the war-drone pad.
// While the player stands on it and it takes payments, one step is taken every payInterval.
class CoinPayArea : public engine::Component {
public:
    float payInterval = 0.01f;               // seconds of physics time between two payment steps
    int id = 0;                              // names the saved keys; unique among pads of its kind
    engine::Ref<engine::Canvas> canvas;      // the price display
    engine::Ref<engine::Image> fillImage;    // payment progress
    engine::Ref<engine::Collider> collider;  // the pad's trigger
    engine::Ref<engine::Label> remainingCoinText;
    engine::Ref<BuildingStatus> status;  // a destroyed pad takes no payments
    bool isUsable = true;

    float payAmount = 0.f;  // coins per payment step
    float paidAmount = 0.f;
    float payTimer = 0.f;

    void SetUsable(bool usable) { isUsable = usable; }
    // True while a step would be taken now (apart from the timer and the player's coins).
    virtual bool TakesPayments() const = 0;
    // One payment step from the player's coins.
    virtual void PaymentStep() = 0;

    // Why a player standing here now would pay nothing: the text key of the reason, or null
    // when a step would be taken (and out of play, when the pad simply rests). The reasons,
    // first match wins: the pad is locked (its base or itself lost, or switched off), it has
    // sold what it sells for this visit, a finger is on the screen, the purse is empty.
    const char* RefusalReason() const;
    // While the player stands here and the pad takes nothing, its label says why; the price
    // comes back with the next payment or when the player steps off.
    const char* ShownRefusal() const { return refusal_; }

    static constexpr const char* LockedText = "price.locked";  // text keys of the reasons
    static constexpr const char* SoldText = "price.sold";
    static constexpr const char* StepOffText = "price.step_off";
    static constexpr const char* LiftToPayText = "price.lift_to_pay";
    static constexpr const char* NoCoinsText = "price.no_coins";

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    // `timerAllowance`: how far short of payInterval the timer may be and still take a step.
    explicit CoinPayArea(float timerAllowance) : timerAllowance_(timerAllowance) {}

    // The coins still to pay.
    virtual float RemainingCoins() const = 0;
    // Lost, broken or switched off: no payment until a repair.
    virtual bool IsLocked() const = 0;
    // The reason, when the pad has sold what it sells for now; null otherwise.
    virtual const char* SoldReason() const { return nullptr; }
    // Puts the price read-out (ring and label) back.
    virtual void ShowPrice() = 0;
    // Every price read-out calls this: the label shows the price again, not a reason.
    void ForgetRefusal() { refusal_ = nullptr; }

    void ShowRefusal(const char* why);
    void ClearRefusal();

private:
    float timerAllowance_ = 0.f;
    const char* refusal_ = nullptr;
};

// A helper pay area: the player standing on it pays one step every payInterval while the area
// takes payments, the ring and the label following; at the price the area hands out its
// helper. The paid coins are saved under the area's own key. Each area says when it takes
// payments, what a full payment does and how a loss, a repair and a completed level touch it.
class HelperPayArea : public CoinPayArea {
public:
    // --- settings ----------------------------------------------------------------------------
    float aiCost = 0.f;                        // coins for one helper
    engine::Ref<CharacterHandler> aiTemplate;  // inactive helper to copy
    engine::Ref<engine::Transform> aiSpawnPoint;
    engine::Ref<engine::Transform> regularVisual;
    engine::Ref<engine::Transform> brokenVisual;
    engine::Ref<BaseController> baseController;

    // --- run-time ----------------------------------------------------------------------------
    bool isStatusRegistered = false;

    float RemainingAmount() const { return aiCost - paidAmount; }
    float RemainingCoins() const override { return RemainingAmount(); }
    bool IsLocked() const override;

    // Listeners of the area's building status and of the level's completion.
    virtual void Destroy() = 0;
    virtual void Repair() = 0;
    virtual void OnLevelCompleted() = 0;

protected:
    HelperPayArea();

    // The saved key of the paid coins.
    virtual std::string PaidAmountKey() const = 0;

    // The start of a round of payments: a full interval so the first step comes at once, the
    // step size, and the listeners of the level and (once) of the area's status.
    void BeginPayments();
    // Reads the saved paid coins and shows them on the ring and the label.
    void ReadSavedPaidAmount();
    // The payment part of a step: false when nothing was paid or the price is not reached;
    // true when it is, with the paid coins back at 0 on the ring and the label (the saved
    // amount is still the full price until the area clears it after its sale).
    bool TakePaymentStep();
    void ShowProgress();
    void ShowPrice() override { ShowProgress(); }
    void SetLabelVisible(bool visible);
    // The base or the area itself is destroyed.
    bool IsBaseLost() const;

private:
    engine::Subscription levelCompleteSub_;
    engine::Subscription statusDestroyedSub_;
    engine::Subscription statusRepairedSub_;
};
