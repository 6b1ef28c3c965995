/*
 * Shows and hides a bar by fading its canvas group and sliding its transform. Appear subscribes to
 * OnUpdateBar and Disappear drops that subscription, so amounts raised while hidden do not reach
 * _UpdateBar.
 */
#include "hud/UiStackBar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

void UiStackBar::Awake() {
    startPos = transform()->localPosition();
}

void UiStackBar::OnDestroy() {
    KillTweens();
    UiElementBar::OnDestroy();
}

void UiStackBar::KillTweens() {
    engine::Tween::KillByTarget(transform());
    if (engine::CanvasGroup* g = canvasGroup.get()) engine::Tween::KillByTarget(g);
}

void UiStackBar::Appear(bool isInstant, float /*duration*/) {
    updateSubscription_ = OnUpdateBar.Subscribe([this](float amount) { _UpdateBar(amount); });
    // A fade or slide left from an earlier call would otherwise go on changing the alpha and
    // position set below.
    KillTweens();
    engine::CanvasGroup* g = canvasGroup.get();
    if (isInstant) {
        if (g) g->SetAlpha(1.f);
        transform()->SetLocalPosition(startPos);
        return;
    }
    if (g) engine::Tween::Fade(g, 1.f, AppearFade);
    engine::Tween::LocalMove(transform(), startPos, AppearMove);
}

void UiStackBar::Disappear(bool isInstant, float /*duration*/) {
    updateSubscription_.Reset();
    KillTweens();
    engine::CanvasGroup* g = canvasGroup.get();
    if (isInstant) {
        if (g) g->SetAlpha(0.f);
        return;
    }
    if (g) engine::Tween::Fade(g, 0.f, DisappearFade);
    // Measured from startPos, not from the present place, so hiding twice does not drift: x 2 ends
    // at 1.5, not 1.
    engine::Tween::LocalMove(transform(), startPos - glm::vec3(DisappearShift, 0.f, 0.f),
                             DisappearMove);
}
