/*
 * Turns an icon label between a stick sign and a cross sign. Trigger names are heard through
 * ScreenHooks while the component is enabled, and Awake ties the animator hook to the icon's
 * Animator. CrossAmount reads that Animator's state back as a number from 0 (stick) to 1 (cross),
 * and LateUpdate draws the turn from this number alone.
 */
#include "characters/input/UiStickController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "game/ui/ScreenHooks.h"

namespace {
constexpr float kTurnSeconds = 0.24f;
}

// Built on the first call and shared by later ones. The transitions start from any state, so a
// trigger can turn the icon whichever state is playing.
std::shared_ptr<const engine::AnimatorController> UiStickController::IconController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        using engine::AnimationClip;
        using engine::AnimatorState;
        using engine::AnimatorTransition;
        auto c = std::make_shared<engine::AnimatorController>("PauseIcon");
        c->AddParameter("ToCross", engine::AnimatorParameterType::Trigger);
        c->AddParameter("ToStick", engine::AnimatorParameterType::Trigger);
        c->AddState(AnimatorState("Stick", AnimationClip("PauseIconStick", 1.f, true)));
        c->AddState(AnimatorState("Cross", AnimationClip("PauseIconToCross", kTurnSeconds, false)));
        c->AddState(
            AnimatorState("BackToStick", AnimationClip("PauseIconToStick", kTurnSeconds, false)));
        c->SetEntryState("Stick");
        c->AddAnyStateTransition(AnimatorTransition::To("Cross").If("ToCross"));
        c->AddAnyStateTransition(AnimatorTransition::To("BackToStick").If("ToStick"));
        return c;
    }();
    return controller;
}

void UiStickController::Awake() {
    if (!iconAnimator) iconAnimator = GetComponent<engine::Animator>();
    if (!animator.setTrigger) {
        engine::Ref<engine::Animator> target = iconAnimator;
        animator.setTrigger = [target](std::string_view name) {
            if (engine::Animator* a = target.get()) a->SetTrigger(name);
        };
    }
}

void UiStickController::OnEnable() {
    trigger_ = ScreenHooks::OnStickTrigger.Subscribe([this](std::string_view name) {
        if (name == "ToCross") ToCross();
        if (name == "ToStick") ToStick();
    });
}

void UiStickController::OnDisable() {
    // The handler captures this component, so the subscription must not outlast its enabled time.
    trigger_.Reset();
}

float UiStickController::CrossAmount() const {
    const engine::Animator* a = iconAnimator.get();
    if (!a) return animator.lastTrigger == "ToCross" ? 1.f : 0.f;
    const engine::AnimatorStateInfo s = a->GetCurrentStateInfo();
    // At 0.06 s into the 0.24 s turn t is 0.25, so the amount is 0.25 on the way to the cross and
    // 0.75 on the way back.
    const float t = std::clamp(s.normalizedTime, 0.f, 1.f);
    if (s.IsName("Cross")) return t;
    if (s.IsName("BackToStick")) return 1.f - t;
    return 0.f;
}

void UiStickController::LateUpdate() {
    engine::Label* label = icon.get();
    if (!label) return;
    // The sign folds flat to the middle of the turn, swaps, and opens again.
    const float amount = CrossAmount();
    const bool cross = amount >= 0.5f;
    const std::string& want = label->text();
    const char* sign = cross ? CrossText : StickText;
    if (want != sign) label->SetText(sign);
    // An amount of 0.25 gives a half-width stick, 0.5 the narrowest cross at 0.05, and 1 a fully
    // open cross.
    const float open = std::abs(amount - 0.5f) * 2.f;
    label->transform()->SetLocalScale({std::max(open, 0.05f), 1.f, 1.f});
}
