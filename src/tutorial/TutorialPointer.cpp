#include "tutorial/TutorialPointer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"

using engine::Ease;
using engine::Tween;

void TutorialPointer::Start() {
    Hide();
}

void TutorialPointer::OnDestroy() {
    scaleTween_.Kill();
}

void TutorialPointer::LateUpdate() {
    if (engine::Transform* follow = followTarget.get())
        transform()->SetPosition(follow->position());
    if (!targetPoint) {
        Hide();
        return;
    }
    DistanceCheck();
    TutorialPointerPosition();
}

void TutorialPointer::DistanceCheck() {
    engine::Transform* target = targetPoint.get();
    if (!target) return;
    const glm::vec3 d = target->position() - transform()->position();
    if (glm::dot(d, d) < hideDistance * hideDistance) {
        Hide();
    } else {
        Show();
    }
}

void TutorialPointer::TutorialPointerPosition() {
    engine::Transform* target = targetPoint.get();
    engine::Transform* arrow = tutorialPointer.get();
    if (!target || !arrow) return;
    glm::vec3 d = target->position() - transform()->position();
    d.y = 0.f;
    // A target straight above or below has no ground direction; the arrow keeps its last one.
    if (glm::dot(d, d) < 1e-8f) return;
    d = glm::normalize(d);
    const glm::quat look = engine::LookRotation(d, glm::vec3(0.f, 1.f, 0.f));
    // Placed in this object's own frame (its rotation undone, not its scale): the show and
    // hide tweens scale this object, and a scale of 0 has no inverse.
    const glm::quat inverse = glm::inverse(transform()->rotation());
    arrow->SetLocalPosition(inverse * (d * ArrowDistance));
    arrow->SetLocalRotation(inverse * look);
}

void TutorialPointer::Show() {
    if (isVisible) return;
    Tween::KillByTarget(transform());
    scaleTween_ = Tween::Scale(transform(), 1.f, PopTime).SetEase(Ease::OutBack);
    isVisible = true;
}

void TutorialPointer::Hide() {
    if (!isVisible) return;
    Tween::KillByTarget(transform());
    scaleTween_ = Tween::Scale(transform(), 0.f, PopTime).SetEase(Ease::InBack);
    isVisible = false;
}
