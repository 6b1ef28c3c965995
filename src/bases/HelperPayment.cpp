/*
 * Takes coins in small steps from a player standing on a pad and shows either the price or the
 * reason nothing is taken. OnTriggerStay asks RefusalReason first, then lets payTimer run up to
 * payInterval and calls the pad's PaymentStep. For helper pads TakePaymentStep does the paying,
 * through PayStep and StepAmount, and tells when the price is reached. BeginPayments has to come
 * before ReadSavedPaidAmount, which needs the payAmount worked out there to correct a saved value
 * that is too high.
 */
#include "bases/HelperPayment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "characters/CharacterHandler.h"
#include "characters/input/InputManager.h"
#include "economy/CurrencyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"

namespace HelperPayment {

bool IsPlayerCollider(const engine::Collider& other) {
    const engine::GameObject* go = other.gameObject();
    if (!go || !go->CompareTag("Character")) return false;
    const int playerLayer = engine::LayerMask::NameToLayer("Player");
    return playerLayer >= 0 && go->layer() == playerLayer;
}

bool IsPaymentAllowed() {
    return !InputManager::Steering() && GameManager::CurrentState() == GameStates::Gameplay;
}

// At a price of 200 with steps of 2 and 199 paid, 50 coins give min(2, 1) = 1, so the last step
// does not overshoot the price. With 100 paid and 1.5 coins in the purse, the step takes the whole
// 1.5.
double StepAmount(double coins, float payAmount, float paidAmount, float aiCost) {
    const double remaining = static_cast<double>(aiCost) - static_cast<double>(paidAmount);
    // Not a number, no coins or a debt: nothing to take.
    if (!(coins > 0.0) || !(remaining > 0.0)) return 0.0;
    if (coins < payAmount) return std::min(coins, remaining);
    return std::min(static_cast<double>(payAmount), remaining);
}

bool PayStep(float& paidAmount, float payAmount, float aiCost, std::string_view paidKey,
             const glm::vec3& deliveryPos) {
    const double coins = CurrencyManager::GetAmount(CurrencyType::Coin);
    const double amount = StepAmount(coins, payAmount, paidAmount, aiCost);
    if (!(amount > 0.0)) return false;
    CurrencyManager::CurrencyAdd(-amount, CurrencyType::Coin);
    paidAmount += static_cast<float>(amount);
    engine::Prefs::SetFloat(paidKey, paidAmount);
    if (CharacterHandler* player = CharacterHandler::Player()) {
        player->InstantiatePaymentCoin(deliveryPos);
    }
    return true;
}

std::string RemainingText(float remaining) {
    const double shown = std::round(static_cast<double>(remaining));
    // -0 would read "-0".
    const long long whole = shown == 0.0 ? 0 : static_cast<long long>(shown);
    return GameTexts::Format("price.remaining", whole);
}

void ShowProgress(engine::Image* fillImage, engine::Label* label, float paidAmount, float aiCost) {
    // A price of 0 would divide by zero, so the ring stays empty instead.
    if (fillImage) fillImage->SetFillAmount(aiCost > 0.f ? paidAmount / aiCost : 0.f);
    if (label) label->SetText(RemainingText(aiCost - paidAmount));
}

// With a price of 200 and steps of 2, a saved 200 comes back as 198, so one more paid step is
// needed before the sale. The max keeps the result from going below 0 when a step is larger than
// the price.
float LoadPaidAmount(std::string_view key, float aiCost, float payAmount) {
    const float saved = engine::Prefs::GetFloat(key, 0.f);
    if (!std::isfinite(saved) || saved < 0.f) {
        engine::LogWarning("Saved " + std::string(key) + " is not a paid amount; starting from 0");
        return 0.f;
    }
    if (aiCost > 0.f && saved >= aiCost) {
        engine::LogWarning("Saved " + std::string(key) + " is not below the price; keeping " +
                           "one payment step to go");
        return std::max(0.f, aiCost - payAmount);
    }
    return saved;
}

}  // namespace HelperPayment

namespace {

// Sums of 0.02 s steps fall a hair short of round intervals.
constexpr float kHelperPayTimerAllowance = 1e-4f;

}  // namespace

const char* CoinPayArea::RefusalReason() const {
    if (GameManager::CurrentState() != GameStates::Gameplay) return nullptr;
    if (IsLocked()) return LockedText;
    if (const char* sold = SoldReason()) return sold;
    if (InputManager::Steering()) return LiftToPayText;
    const double coins =
        CurrencyManager::HasInstance() ? CurrencyManager::GetAmount(CurrencyType::Coin) : 0.0;
    if (!(coins > 0.0) && RemainingCoins() > 0.f) return NoCoinsText;
    return nullptr;
}

// Compares the pointers, not the text, so a reason has to arrive as the same constant each time.
// The label is then set once instead of on every physics step.
void CoinPayArea::ShowRefusal(const char* why) {
    if (refusal_ == why) return;
    refusal_ = why;
    if (engine::Label* text = remainingCoinText.get()) text->SetText(GameTexts::Get(why));
}

void CoinPayArea::ClearRefusal() {
    if (!refusal_) return;
    refusal_ = nullptr;
    ShowPrice();
}

void CoinPayArea::OnTriggerExit(engine::Collider& other) {
    if (HelperPayment::IsPlayerCollider(other)) ClearRefusal();
}

void CoinPayArea::OnTriggerStay(engine::Collider& other) {
    if (!HelperPayment::IsPlayerCollider(other)) return;
    if (const char* why = RefusalReason()) {
        ShowRefusal(why);
        return;
    }
    ClearRefusal();
    if (!TakesPayments()) return;
    payTimer += engine::Time::fixedDeltaTime();
    if (payTimer < payInterval - timerAllowance_) return;
    // The timer restarts at 0 and drops any excess, so one call pays at most one step, even when
    // payInterval is shorter than the physics step.
    payTimer = 0.f;
    PaymentStep();
}

HelperPayArea::HelperPayArea() : CoinPayArea(kHelperPayTimerAllowance) {}

void HelperPayArea::BeginPayments() {
    payTimer = payInterval;
    // At a price of 250 a step is 2.5 coins; whatever the price, about a hundred full steps reach
    // it.
    payAmount = aiCost * HelperPayment::kStepShare;
    engine::Ref<HelperPayArea> self(this);
    levelCompleteSub_ = GameManager::OnLevelComplete.Subscribe([self] {
        if (self) self->OnLevelCompleted();
    });
    // The flag stays false while status is null, so a later BeginPayments can still subscribe once
    // a status has been set.
    if (!isStatusRegistered) {
        if (BuildingStatus* s = status.get()) {
            statusDestroyedSub_ = s->OnDestroyed.Subscribe([self] {
                if (self) self->Destroy();
            });
            statusRepairedSub_ = s->OnRepaired.Subscribe([self] {
                if (self) self->Repair();
            });
            isStatusRegistered = true;
        }
    }
}

void HelperPayArea::ReadSavedPaidAmount() {
    paidAmount = HelperPayment::LoadPaidAmount(PaidAmountKey(), aiCost, payAmount);
    ShowProgress();
}

bool HelperPayArea::TakePaymentStep() {
    if (!HelperPayment::PayStep(paidAmount, payAmount, aiCost, PaidAmountKey(),
                                transform()->position())) {
        return false;
    }
    ShowProgress();
    if (paidAmount < aiCost) return false;
    paidAmount = 0.f;
    ShowProgress();
    return true;
}

void HelperPayArea::ShowProgress() {
    // The label is about to show the price. If the old reason stayed on record, ShowRefusal would
    // return early for the same reason and the price would stay up in its place.
    ForgetRefusal();
    HelperPayment::ShowProgress(fillImage.get(), remainingCoinText.get(), paidAmount, aiCost);
}

void HelperPayArea::SetLabelVisible(bool visible) {
    if (engine::Canvas* c = canvas.get()) c->SetEnabled(visible);
}

bool HelperPayArea::IsLocked() const {
    return !isUsable || IsBaseLost();
}

bool HelperPayArea::IsBaseLost() const {
    const BaseController* base = baseController.get();
    return (base && base->IsDestroyed()) || (status && status->IsDestroyed());
}
