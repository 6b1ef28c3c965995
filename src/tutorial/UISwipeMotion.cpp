/*
 * Each frame adds the frame's time to a timer, turns that into a share of the way and places the
 * object on the straight line between the marks. The marks are read anew every time, so they may
 * move during the swing. MoveRectCentreTo keeps no state and also serves TutorialUI, which puts
 * the tapping hand on a button with it.
 */
#include "tutorial/UISwipeMotion.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/math/EaseHelper.h"

void UISwipeMotion::Start() {
    isStarted = autoStart;
}

float UISwipeMotion::Progress(float time) const {
    // Without a duration there is no cycle to wrap the time into, so the object rests on the start
    // mark.
    if (animTime <= 0.f) return 0.f;
    const float t = isPingPong ? engine::PingPong(time, animTime) : engine::Repeat(time, animTime);
    return std::clamp(EaseHelper::Ease(t, engine::Ease::InOutSine), 0.f, 1.f);
}

void UISwipeMotion::MoveRectCentreTo(engine::RectTransform& rect, const glm::vec2& canvasPoint) {
    const engine::Rect now = rect.CanvasRect();
    const engine::Rect own = rect.rect();
    // Canvas units per unit of the element's own space (its parents may be scaled).
    glm::vec2 scale(1.f);
    // An empty side keeps the factor 1, which avoids dividing by zero. An element 100 wide that
    // covers 200 canvas units gives 2, so a point 50 canvas units away moves the anchored position
    // by 25.
    if (own.width() > 0.f && now.width() > 0.f) scale.x = now.width() / own.width();
    if (own.height() > 0.f && now.height() > 0.f) scale.y = now.height() / own.height();
    const glm::vec2 delta = (canvasPoint - now.center()) / scale;
    rect.SetAnchoredPosition(rect.anchoredPosition() + delta);
}

void UISwipeMotion::Update() {
    if (!isStarted) return;
    engine::Transform* from = startPoint.get();
    engine::Transform* to = finishPoint.get();
    engine::Transform* moving = movingObj.get();
    // Returning before the timer advances holds the swing where it was until all three objects are
    // there.
    if (!from || !to || !moving) return;
    timer += engine::Time::deltaTime();
    const float e = Progress(timer);

    auto* fromRect = from->gameObject()->GetComponent<engine::RectTransform>();
    auto* toRect = to->gameObject()->GetComponent<engine::RectTransform>();
    auto* movingRect = moving->gameObject()->GetComponent<engine::RectTransform>();
    if (fromRect && toRect && movingRect) {
        const glm::vec2 a = fromRect->CanvasRect().center();
        const glm::vec2 b = toRect->CanvasRect().center();
        MoveRectCentreTo(*movingRect, a + e * (b - a));
        return;
    }
    const glm::vec3 a = from->position();
    const glm::vec3 b = to->position();
    moving->SetPosition(a + e * (b - a));
}
