/*
 * Fades a panel in and out through its CanvasGroup and switches its object on and off around the
 * fades. Both directions share the one handle fade_, and each kills the running tween before it
 * starts its own, so the callbacks of a replaced fade cannot interfere. Prepare sets the hidden
 * starting state once, whichever caller comes first.
 */
#include "game/ui/BasePanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

// The running fade and prepared_ are left out on purpose: a copy starts without a tween and goes
// through Prepare itself.
BasePanel::BasePanel(const BasePanel& other)
    : engine::Component(other),
      appearTime(other.appearTime),
      appearDelay(other.appearDelay),
      disappearTime(other.disappearTime),
      disappearDelay(other.disappearDelay),
      appearStates(other.appearStates),
      _cg(other._cg) {}

bool BasePanel::IsShownIn(GameStates state) const {
    return std::find(appearStates.begin(), appearStates.end(), state) != appearStates.end();
}

engine::CanvasGroup* BasePanel::cg() {
    if (!_cg) {
        _cg = GetComponent<engine::CanvasGroup>();
        if (!_cg) {
            engine::LogWarning("BasePanel " + name() + " has no CanvasGroup; adding one");
            _cg = gameObject()->AddComponent<engine::CanvasGroup>();
        }
    }
    return _cg.get();
}

void BasePanel::Prepare() {
    if (prepared_) return;
    // Set before the work, so an Awake that arrives while Prepare runs returns at once.
    prepared_ = true;
    engine::CanvasGroup* group = cg();
    group->SetAlpha(0.f);
    group->SetBlocksRaycasts(true);
    group->SetInteractable(true);
    gameObject()->SetActive(false);
}

void BasePanel::Awake() {
    Prepare();
}

// The fade's callbacks point at this panel.
void BasePanel::OnDestroy() {
    fade_.Kill();
}

float BasePanel::Appear(float delay) {
    // Has to come before the activation: if activating the object set off the first Awake, its
    // Prepare would switch the panel off again.
    Prepare();
    // A fade-out still running would deactivate the panel after it came back.
    fade_.Kill();
    gameObject()->SetActive(true);
    engine::CanvasGroup* group = cg();
    fade_ = engine::Tween::Fade(group, 1.f, appearTime)
                .SetEase(engine::Ease::Linear)
                .SetDelay(appearDelay + delay)
                .OnStart([this] { OnAppearStart(); })
                .OnComplete([this] {
                    // Once a fade-out has turned touches off, they return only here, so a panel
                    // coming back takes no taps until it is fully shown. On the first appearance
                    // Prepare has left them on.
                    cg()->SetBlocksRaycasts(true);
                    cg()->SetInteractable(true);
                    OnAppearEnd();
                });
    return appearTime + appearDelay;
}

float BasePanel::Disappear(float delay) {
    fade_.Kill();
    engine::CanvasGroup* group = cg();
    fade_ = engine::Tween::Fade(group, 0.f, disappearTime)
                .SetEase(engine::Ease::Linear)
                .SetDelay(disappearDelay + delay)
                .OnStart([this] {
                    cg()->SetBlocksRaycasts(false);
                    cg()->SetInteractable(false);
                    OnDisappearStart();
                })
                .OnComplete([this] {
                    OnDisappearEnd();
                    // Deactivated after OnDisappearEnd, so an override still runs on an active
                    // object.
                    gameObject()->SetActive(false);
                });
    return disappearTime + disappearDelay;
}
