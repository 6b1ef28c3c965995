// The launch pad of the nuclear strike, the way a level is won. The player pays its price
// standing on its sensor, a small step every physics step; the paid amount is saved after
// each step, so it survives leaving the game. Once the price is paid the launcher turns to
// its target, the warhead flies, a last crowd of zombies pours out, and at the impact every
// zombie dies and the level is complete.
//
// Every base has a pad; they share the one saved amount and show it alike. A pad whose base
// is lost takes no payments.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/visual/ParticleSystem.h"

class BaseController;
class CharacterHandler;
class NukeWarhead;

class NukeBaseController : public engine::Component {
    LW_COMPONENT(NukeBaseController)

    // --- scene settings -------------------------------------------------------------------
    float payInterval = 0.01f;                     // seconds of physics time between payment steps
    engine::Ref<engine::Transform> rotationRootY;  // turns the launcher about the vertical
    engine::Ref<engine::Transform> rotationRootX;  // tilts the launcher up
    engine::Ref<engine::Transform> nukeLaunchCamTarget;
    engine::Ref<engine::Transform> nukeWatchCamTarget;
    engine::Ref<NukeWarhead> warhead;
    engine::Ref<engine::Transform> nukeLaunchTargetPoint;
    engine::Ref<engine::ParticleSystem> nukeParticle;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Label> remainingCoinText;
    // The base the pad stands in; a lost base's pad takes no payments. None: always open.
    engine::Ref<BaseController> baseController;
    // The missile shown resting on the launcher until the warhead takes off.
    engine::Ref<engine::GameObject> restingMissile;
    // The price ring and label, hidden while the pad takes no payments.
    engine::Ref<engine::GameObject> priceVisual;
    engine::Ref<engine::AudioSource> explosionSound;
    // The level's own price (its data's), for the level number `templateLevel`; 0: the
    // price of the level number alone (NukeCostForLevel).
    float templateCost = 0.f;
    int templateLevel = 0;

    // --- run-time -------------------------------------------------------------------------
    float payAmount = 0.f;  // coins per payment step: 1% of the price
    bool isTargetHit = false;
    bool isRocketLaunchSequenceStarted = false;
    bool isUsable = true;
    float nukeCost = 5.f;
    float paidAmount = 0.f;
    float payTimer = 0.f;

    // Every pad announces its payments, so the pads of the other bases show the same amount.
    static inline engine::Event<float> OnNukePaidAmountChanged{"OnNukePaidAmountChanged",
                                                               {"paidAmount"}};

    // Seconds and angles of the launch.
    static constexpr float kLaunchCameraSeconds = 2.f;
    static constexpr float kAimSeconds = 1.f;
    static constexpr float kAfterAimSeconds = 2.f;
    static constexpr float kLaunchPitch = -45.f;
    static constexpr float kWatchSeconds = 1.75f;
    static constexpr float kShakeSeconds = 4.f;
    static constexpr float kShakeIntensity = 1.f;
    static constexpr float kAfterShakeSeconds = 0.5f;

    // --- properties -----------------------------------------------------------------------
    CharacterHandler* player() const;
    float remainingAmount() const { return nukeCost - paidAmount; }
    // 4000 coins on the first level (index 0), 2000 more on each one after.
    static float NukeCostForLevel(int level);
    // The price on `level` of a template priced `cost` for `templateLevel`: the same, and 2000
    // more for each level past it (the game cycling back to the template); a cost of 0 or less
    // is NukeCostForLevel's.
    static float NukeCostForLevel(int level, float cost, int templateLevel);
    // The remaining price as shown: whole coins, then the coin icon.
    static std::string RemainingText(float remaining);
    // The pad can take a payment now: usable, not launching, its base not lost.
    bool TakesPayments() const;

    // --- operations -----------------------------------------------------------------------
    // Called by the sensor every physics step the player stays on the pad.
    void PayCheck();
    // One payment step; launches when the price is reached.
    void PayWithCoin();
    void LaunchNuke();
    void SetUsable(bool usable) { isUsable = usable; }
    void OnTargetHit() { isTargetHit = true; }
    void OnLevelCompleted();
    // A pad that cannot take the player's coins says why on its label, until the price
    // shows again (a payment, the player stepping off).
    static constexpr const char* LiftToPayText = "price.lift_to_pay";  // text keys
    static constexpr const char* NoCoinsText = "price.no_coins";
    void ShowRefusal(const char* why);  // why: the text key of the reason
    void ClearRefusal();
    bool IsShowingRefusal() const { return refusal_ != nullptr; }

    void Start() override;
    void Update() override;

private:
    engine::Routine LaunchRoutine();
    void UpdateVisuals();
    static float LoadSavedPaidAmount(float cost);

    engine::Subscription levelCompleteSub_;
    engine::Subscription paidAmountSub_;
    engine::Subscription targetHitSub_;
    bool priceShown_ = true;
    const char* refusal_ = nullptr;
};
