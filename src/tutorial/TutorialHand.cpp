#include "tutorial/TutorialHand.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

using engine::Tween;

engine::CanvasGroup* TutorialHand::Group() {
    engine::CanvasGroup* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) {
        group = gameObject()->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(isVisible ? 1.f : 0.f);
    }
    // A hand over the wave button must never take the tap meant for the button.
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    return group;
}

float TutorialHand::Alpha() const {
    const engine::Image* image = handImage.get();
    return image ? image->drawColor().a : 0.f;
}

void TutorialHand::Show() {
    if (isVisible) return;
    // A fade-out still running would deactivate the hand we are showing.
    fade_.Kill();
    gameObject()->SetActive(true);
    isVisible = true;
    fade_ = Tween::Fade(Group(), 1.f, FadeTime).SetTarget(this);
}

void TutorialHand::Hide() {
    if (!isVisible) return;
    isVisible = false;
    fade_.Kill();
    engine::CanvasGroup* group = Group();
    engine::Ref<engine::GameObject> self = gameObject();
    fade_ = Tween::Fade(group, 0.f, FadeTime).SetTarget(this).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void TutorialHand::OnDestroy() {
    fade_.Kill();
}
