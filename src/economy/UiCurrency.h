// A counter on the interface canvas that shows one currency: the live balance (Regular), the
// balance when it was enabled (TotalCoin) or this session's earnings (LevelEndCoin). A
// Regular counter follows every change at once, counts up over a second (Animated), or, for
// credits that come from a place in the world, lets them fly to it and books them when they
// land (Flow).
// Appear and Disappear (the interface element's show and hide) fade its canvas group.
#pragma once

#include <string>

#include "economy/CurrencyTypes.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "hud/UiElement.h"

namespace engine {
class CanvasGroup;
class Label;
class RectTransform;
class Transform;
}  // namespace engine
struct CurrencyDefinition;

class UiCurrency : public UiElement {
    LW_COMPONENT(UiCurrency)

    // --- settings ---------------------------------------------------------------------------
    CurrencyPanelType panelType = CurrencyPanelType::Regular;
    CurrencyAnimationType animationType = CurrencyAnimationType::Instant;
    CurrencyType currencyType = CurrencyType::Coin;
    bool abbrivate = false;  // suffixed form for large numbers ("1.23k")
    bool format = true;      // group thousands when not abbreviated
    bool useSpecialFormat = false;
    std::string specialFormat = "<sprite=0>{0}";
    engine::Ref<engine::Label> currencyText;
    engine::Ref<engine::RectTransform> currencyFlowTarget;  // where flights land
    engine::Ref<engine::Transform> particleParent;          // flying sprites are put under it
    engine::Ref<engine::Transform> icon;                    // punched on each text change
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // --- run time ----------------------------------------------------------------------------
    engine::RoutineHandle currentRoutine;
    double shownCurrency = 0.0;  // what the counter shows when no count runs
    engine::TweenHandle iconTween;
    bool isIconAnimating = false;

    bool isStatic() const { return panelType != CurrencyPanelType::Regular; }
    // The definition of the currency shown (same-frame borrow; asked anew each time, as the
    // manager is made anew with every scene load).
    const CurrencyDefinition* currencyDefinition() const;

    // A landed flight's amount: booked now.
    void OnFlowCoinReach(double amount);
    // Fades over 0.2 s whatever `duration` says.
    void Appear(bool isInstant, float duration) override;
    void Disappear(bool isInstant, float duration) override;

    // The handler of CurrencyManager::OnCurrencyChange (Regular counters, while enabled).
    void OnCurrencyChange(engine::Transform* senderPos, double amount,
                          CurrencyFlowObjectType objectType, CurrencyType type);
    void UpdateCurrencyText(double currency);

    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateCurrencyFlow(engine::Transform* senderTransform, double amount,
                            CurrencyFlowObjectType objectType);
    void OnVisibleCurrencyUpdate(double amount);
    engine::Routine CurrencyUpdateRoutine(double amount);
    void IconAnimation();
    void StopCount();

    engine::Subscription changeSubscription_;
    double countAmount_ = 0.0;  // the amount of the running count
};
