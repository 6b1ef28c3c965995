/*
 * Flies one credit over the canvas to its counter and pays it out on landing. FlowSprite stores
 * the credit and sets the starting point, then FlowRoutine moves the sprite, shrinks it and calls
 * Book. CleanUp calls Book as well, for a flight cut short; the flags inFlight_ and isBooked_ let
 * only the first of the two pay out.
 */
#include "economy/CurrencyFlow.h"

#include "economy/CanvasPoints.h"
#include "economy/CurrencyManager.h"
#include "economy/UiCurrency.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/ParticleSystem.h"

namespace {
void PlayAll(engine::ParticleSystem* root, bool play) {
    if (!root) return;
    if (play) {
        engine::PlayWithChildren(*root);
    } else {
        engine::StopWithChildren(*root);
    }
}
}  // namespace

void CurrencyFlow::FlowSprite(const glm::vec3& worldPosition, double amount, UiCurrency* panel,
                              CurrencyType type, AnimationType /*animationType*/) {
    uiCoinPanel = panel;
    currencyType_ = type;
    value = amount;
    inFlight_ = true;
    isBooked_ = false;

    // The parent is changed before the sprite is placed, because the anchored position is worked
    // out from the parent's rectangle.
    if (panel && panel->particleParent) {
        transform()->SetParent(panel->particleParent.get(), false);
    }
    auto* rt = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (rt && canvas) {
        canvas_points::AnchorToParentCorner(*rt);
        // Without a main camera the sprite starts from where it is; the flight still runs and the
        // credit is still booked.
        if (auto p = canvas_points::WorldToCanvas(*canvas, worldPosition)) {
            rt->SetAnchoredPosition(canvas_points::AnchoredPositionFor(*rt, *p));
        }
    }
    StartCoroutine(FlowRoutine());
}

engine::Routine CurrencyFlow::FlowRoutine() {
    auto* rt = GetComponent<engine::RectTransform>();
    // This raw pointer is used only before the first wait. Book asks the Ref again, since the
    // panel may be gone by then.
    UiCurrency* panel = uiCoinPanel.get();
    // The end point is taken now: a target that moves during the flight is not followed.
    glm::vec2 from = rt ? rt->anchoredPosition() : glm::vec2(0.f);
    glm::vec2 to = from;
    if (rt && panel && panel->currencyFlowTarget) {
        to = canvas_points::AnchoredPositionFor(
            *rt, canvas_points::PivotPoint(*panel->currencyFlowTarget));
    }
    PlayAll(sparkleParticle.get(), true);
    transform()->SetLocalScale(glm::vec3(1.f));

    // A second tween, as long as the main one, shifts this inner element towards a random point
    // within distortionMax, so sprites on the same path spread out.
    if (engine::RectTransform* root = distortionRoot.get()) {
        glm::vec2 r = engine::Random::insideUnitCircle();
        engine::Ref<engine::RectTransform> rootRef(root);
        engine::Tween::Value(
            root->anchoredPosition(), r * distortionMax,
            [rootRef](glm::vec2 v) {
                if (rootRef) rootRef->SetAnchoredPosition(v);
            },
            duration)
            .SetEase(distortionCurve)
            .SetTarget(this);
    }
    engine::TweenHandle move;
    if (rt) {
        engine::Ref<engine::RectTransform> rtRef(rt);
        move = engine::Tween::Value(
                   from, to,
                   [rtRef](glm::vec2 v) {
                       if (rtRef) rtRef->SetAnchoredPosition(v);
                   },
                   duration)
                   .SetEase(engine::Ease::InOutSine)
                   .SetTarget(this);
    }
    co_await engine::WaitWhile([move] { return move.IsActive(); });

    engine::TweenHandle shrink =
        engine::Tween::Scale(transform(), 0.f, 0.2f).SetEase(engine::Ease::InOutSine);
    co_await engine::WaitWhile([shrink] { return shrink.IsActive(); });

    // Booked on landing, before the pause that lets the sparkles play on, so the counter does not
    // wait for them.
    Book();

    co_await engine::WaitForSeconds(2.f);
    PlayAll(sparkleParticle.get(), false);
    Deactivate();
}

void CurrencyFlow::Book() {
    if (!inFlight_ || isBooked_) return;
    // The flags change before the credit is handed over, so a call back into Book from there finds
    // nothing left to pay.
    isBooked_ = true;
    inFlight_ = false;
    if (UiCurrency* panel = uiCoinPanel.get()) {
        panel->OnFlowCoinReach(value);
    } else {
        // The counter went away during the flight; the coins were still earned.
        CurrencyManager::CurrencyAdd(value, currencyType_);
    }
}

void CurrencyFlow::CleanUp() {
    PoolableObject::CleanUp();
    engine::Tween::KillByTarget(gameObject());
    // Taken back before it landed (a scene reload recalls every pooled object): the credit
    // is booked now instead of being lost with the flight.
    Book();
    PlayAll(sparkleParticle.get(), false);
    transform()->SetLocalScale(glm::vec3(1.f));
    if (engine::RectTransform* root = distortionRoot.get()) {
        root->SetAnchoredPosition(glm::vec2(0.f));
    }
    // Panel and amount are cleared only after Book has read them; with the amount cleared earlier,
    // an interrupted flight would pay 0.
    uiCoinPanel.Reset();
    value = 0.0;
}
