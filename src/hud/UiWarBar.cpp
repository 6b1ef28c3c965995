/*
 * Shows a bar at its remembered place and hides it by fading and sliding left. Appear empties the
 * bar, listens to OnUpdateBar and restores the position; Disappear stops listening and can leave
 * the bar shifted until the next Appear. Both end the running tweens before they touch alpha or
 * position.
 */
#include "hud/UiWarBar.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr char kMoveId[] = "UiWarBarMove";
}

engine::RectTransform* UiWarBar::rect() const {
    return GetComponent<engine::RectTransform>();
}

void UiWarBar::OnDestroy() {
    KillTweens();
    UiElementBar::OnDestroy();
}

void UiWarBar::KillTweens() {
    if (engine::CanvasGroup* g = canvasGroup.get()) engine::Tween::KillByTarget(g);
    if (engine::RectTransform* r = rect()) engine::Tween::KillByTarget(r);
}

void UiWarBar::Appear(bool isInstant, float /*duration*/) {
    ResetBar(MaxLimit);
    updateSubscription_ = OnUpdateBar.Subscribe([this](float amount) { _UpdateBar(amount); });
    KillTweens();
    engine::RectTransform* r = rect();
    if (r) {
        // With x at 100 the slide ends at 70; the flag keeps 70 from being taken as the bar's
        // place.
        if (!isStartPosChanged) {
            startPos = r->anchoredPosition();
            isStartPosChanged = true;
        }
        r->SetAnchoredPosition(startPos);
    }
    engine::CanvasGroup* g = canvasGroup.get();
    if (!g) return;
    if (isInstant) {
        g->SetAlpha(1.f);
    } else {
        engine::Tween::Fade(g, 1.f, AppearFade);
    }
}

void UiWarBar::Disappear(bool isInstant, float /*duration*/) {
    updateSubscription_.Reset();
    KillTweens();
    engine::CanvasGroup* g = canvasGroup.get();
    if (isInstant) {
        if (g) g->SetAlpha(0.f);
        return;
    }
    if (g) engine::Tween::Fade(g, 0.f, DisappearFade);
    if (engine::RectTransform* r = rect()) {
        const glm::vec2 from = r->anchoredPosition();
        const glm::vec2 to = from - glm::vec2(DisappearShift, 0.f);
        engine::Ref<engine::RectTransform> ref(r);
        // SetTarget ties this tween to the rectangle so that KillTweens finds it; otherwise a
        // slide still running would overwrite the position Appear restores. The setter looks the
        // rectangle up through ref at each step and skips it when null.
        engine::Tween::Value(
            from, to,
            [ref](const glm::vec2& p) {
                if (engine::RectTransform* t = ref.get()) t->SetAnchoredPosition(p);
            },
            DisappearMove)
            .SetTarget(r)
            .SetId(kMoveId);
    }
}
