/*
 * Keeps a text label in step with one currency, by a single read on enable or by following
 * CurrencyManager's change event. A change is added to the shown number at once, counted up over
 * time, or sent out as a flight towards the counter. shownCurrency holds the settled number and
 * countAmount_ the amount of a running count not yet added to it, so a count has to be stopped
 * before another change is applied.
 */
#include "economy/UiCurrency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "economy/CanvasPoints.h"
#include "economy/CurrencyFlow.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyFlowParticle.h"
#include "economy/CurrencyManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/text/KorvelNumberCulture.h"
#include "toolkit/text/KorvelStringExtensions.h"
#include "toolkit/wait/Wait.h"

namespace {
bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The whole number nearest to value, halves away from zero, as plain digits.
std::string WholeDigits(double value) {
    // The largest double has 309 digits before the point, so 400 characters hold any finite value
    // with its sign and terminator. Rounding first matters for halves: 2.5 gives "3", where "%.0f"
    // alone would normally give "2".
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::round(value));
    std::string s = buf;
    // A small negative such as -0.4 rounds to negative zero, which prints with its sign.
    if (s == "-0") s = "0";
    return s;
}
}  // namespace

const CurrencyDefinition* UiCurrency::currencyDefinition() const {
    return CurrencyManager::GetCurrencyDefinition(currencyType);
}

// Only a Regular counter subscribes; the other two kinds keep the text written here until they are
// enabled again.
void UiCurrency::OnEnable() {
    switch (panelType) {
        case CurrencyPanelType::Regular:
            changeSubscription_ = CurrencyManager::OnCurrencyChange.Subscribe(
                [this](engine::Transform* sender, double amount, CurrencyFlowObjectType kind,
                       CurrencyType type) { OnCurrencyChange(sender, amount, kind, type); });
            shownCurrency = CurrencyManager::GetAmount(currencyType);
            UpdateCurrencyText(CurrencyManager::GetAmount(currencyType));
            break;
        case CurrencyPanelType::TotalCoin:
            shownCurrency = CurrencyManager::GetAmount(currencyType);
            UpdateCurrencyText(shownCurrency);
            break;
        case CurrencyPanelType::LevelEndCoin:
            UpdateCurrencyText(CurrencyManager::GetSessionAmount(currencyType));
            break;
    }
}

// A count cut off here is not added to shownCurrency, because OnEnable reads the balance afresh.
// The countAmount_ left behind is never used: without a routine StopCount returns early, and the
// next count overwrites it.
void UiCurrency::OnDisable() {
    if (panelType != CurrencyPanelType::Regular) return;
    changeSubscription_.Reset();
    if (currentRoutine) {
        StopCoroutine(currentRoutine);
        currentRoutine = {};
    }
}

void UiCurrency::OnCurrencyChange(engine::Transform* senderPos, double amount,
                                  CurrencyFlowObjectType objectType, CurrencyType type) {
    if (type != currencyType) return;
    // A Flow counter given a change without a sender has nowhere to fly it from, so it falls
    // through to the immediate update.
    if (animationType == CurrencyAnimationType::Flow && senderPos) {
        // Another Flow counter of this currency already flies these coins; this one shows
        // them when they are booked.
        if (!CurrencyManager::ClaimFlowBooking()) return;
        CreateCurrencyFlow(senderPos, amount, objectType);
        return;
    }
    OnVisibleCurrencyUpdate(amount);
}

void UiCurrency::CreateCurrencyFlow(engine::Transform* senderTransform, double amount,
                                    CurrencyFlowObjectType objectType) {
    if (objectType == CurrencyFlowObjectType::UiSprite) {
        if (CurrencyFlow* flow = CurrencyManager::GetCurrencyFlow(currencyType)) {
            flow->FlowSprite(senderTransform->position(), amount, this, currencyType,
                             CurrencyFlow::AnimationType::Standard);
        } else {
            // No flight to show it: book it rather than lose it.
            OnFlowCoinReach(amount);
        }
        return;
    }
    // The landing point: the world point under the flow target, as deep as the sender.
    glm::vec3 landing = senderTransform->position();
    // Without a camera, a target on a canvas or a projected point, landing stays at the sender's
    // own position.
    engine::Camera* cam = engine::Camera::main();
    const engine::RectTransform* target = currencyFlowTarget.get();
    const engine::Canvas* canvas = target ? target->rootCanvas() : nullptr;
    if (cam && canvas) {
        float depth = glm::length(cam->transform()->position() - senderTransform->position());
        if (auto p =
                canvas_points::CanvasToWorld(*canvas, canvas_points::PivotPoint(*target), depth)) {
            landing = *p;
        }
    }
    // For example 25.0 flies as 25 and 2.9 as 2.
    const int whole = static_cast<int>(amount);  // truncated, as the flights carry units
    if (objectType == CurrencyFlowObjectType::Particle) {
        if (auto* burst = senderTransform->gameObject()->GetComponent<CurrencyFlowParticle>()) {
            burst->Collect(landing, whole);
            return;
        }
    } else if (auto* coin = senderTransform->gameObject()->GetComponent<CurrencyFlowObject>()) {
        coin->Collect(landing, whole);
        return;
    }
    engine::LogError(std::string("UiCurrency: the sender of a ") + ToString(objectType) +
                     " credit has no flight; booked at once");
    OnFlowCoinReach(amount);
}

void UiCurrency::OnFlowCoinReach(double amount) {
    CurrencyManager::CurrencyAdd(amount, currencyType);
}

// With 100 shown and a count of 25 under way, a new change of 10 first settles the number at 125,
// and the next count then runs from 125 to 135. Clearing countAmount_ keeps the 25 from being
// added twice.
void UiCurrency::StopCount() {
    if (!currentRoutine) return;
    StopCoroutine(currentRoutine);
    currentRoutine = {};
    // The cut-short count ends as if it had finished.
    shownCurrency += countAmount_;
    countAmount_ = 0.0;
}

void UiCurrency::OnVisibleCurrencyUpdate(double amount) {
    // Has to come first, since both paths below start from shownCurrency.
    StopCount();
    if (animationType == CurrencyAnimationType::Animated) {
        countAmount_ = amount;
        currentRoutine = StartCoroutine(CurrencyUpdateRoutine(amount));
        return;
    }
    shownCurrency += amount;
    UpdateCurrencyText(shownCurrency);
}

engine::Routine UiCurrency::CurrencyUpdateRoutine(double amount) {
    // The floats serve only the passing text; the final value is summed in double, so rounding
    // above 16,777,216 does not stay on the counter.
    const float from = static_cast<float>(shownCurrency);
    const float to = static_cast<float>(shownCurrency + amount);
    float timer = 0.f;
    const float animTime = 1.f;
    // The loop body always runs and waits at least once, so the caller has stored the handle in
    // currentRoutine before the end of the routine clears it.
    while (timer < animTime) {
        timer += engine::Time::deltaTime();
        float t = std::clamp(timer / animTime, 0.f, 1.f);
        // From 100 to 125, a timer of 0.4 shows 110. The clamp keeps a long last frame from
        // overshooting the target.
        UpdateCurrencyText(from + (to - from) * t);
        co_await engine::NextFrame();
    }
    // The amount is settled and the handle cleared together, so a later StopCount finds no count
    // and does not add it again.
    shownCurrency += amount;
    countAmount_ = 0.0;
    currentRoutine = {};
    UpdateCurrencyText(shownCurrency);
}

void UiCurrency::UpdateCurrencyText(double currency) {
    IconAnimation();
    std::string text;
    if (abbrivate) {
        text = KorvelStringExtensions::AbbrivateNum(currency);
    } else if (format) {
        text = KorvelNumberCulture::Localize(WholeDigits(currency), true);
    } else {
        text = WholeDigits(currency);
        if (text == "0") text.clear();  // "#" writes no digits for zero
    }
    // Restores the zero emptied just above, and also covers a blank result from the other two
    // forms.
    if (IsBlank(text)) text = "0";
    if (useSpecialFormat && !IsBlank(specialFormat)) {
        std::string out = specialFormat;
        // Replaces every "{0}". The search resumes behind the inserted text, so that text is never
        // scanned itself: "25" put into "<sprite=0>{0}" at 10 continues from 12.
        for (std::size_t at = out.find("{0}"); at != std::string::npos;
             at = out.find("{0}", at + text.size())) {
            out.replace(at, 3, text);
        }
        text = std::move(out);
    }
    if (engine::Label* label = currencyText.get()) label->SetText(std::move(text));
}

// A running count writes the text every frame, so calls within 0.1 s of the last accepted one are
// ignored to keep the punch from restarting constantly.
void UiCurrency::IconAnimation() {
    if (isIconAnimating) return;
    isIconAnimating = true;
    // The wait may outlast the counter, so the callback goes through a Ref and does nothing once
    // the counter is gone.
    engine::Ref<UiCurrency> self(this);
    Wait::JustWait(0.1f).OnComplete([self] {
        if (UiCurrency* c = self.get()) c->isIconAnimating = false;
    });
    iconTween.Kill();
    engine::Transform* t = icon.get();
    if (!t) return;
    // A punch lasts 0.2 s but may be replaced after 0.1 s; resetting the scale keeps the new one
    // from starting at a half-finished size.
    t->SetLocalScale(glm::vec3(1.f));
    iconTween = engine::Tween::PunchScale(t, glm::vec3(0.2f), 0.2f, 0, 0.f);
}

void UiCurrency::Appear(bool isInstant, float /*duration*/) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    // Ends a fade still running on the group, which would otherwise go on changing the alpha set
    // below.
    engine::Tween::KillByTarget(group);
    if (isInstant) {
        group->SetAlpha(1.f);
        return;
    }
    group->SetAlpha(0.f);
    engine::Tween::Fade(group, 1.f, 0.2f);
}

void UiCurrency::Disappear(bool isInstant, float /*duration*/) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    engine::Tween::KillByTarget(group);
    if (isInstant) {
        group->SetAlpha(0.f);
        return;
    }
    // Starts from the current alpha, so hiding during an unfinished Appear continues from there,
    // whereas Appear restarts from 0.
    engine::Tween::Fade(group, 0.f, 0.2f);
}
