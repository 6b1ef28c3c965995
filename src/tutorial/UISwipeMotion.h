// Swings an object between two marks, eased in and out: the tutorial hands' tap, drag and
// swipe. Interface elements move on their canvas, other objects in the world.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {
class RectTransform;
}

class UISwipeMotion : public engine::Component {
    LW_COMPONENT(UISwipeMotion)

    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> finishPoint;
    engine::Ref<engine::Transform> movingObj;
    float animTime = 1.f;
    bool autoStart = false;
    bool isPingPong = true;  // there and back; otherwise from the start again each time

    float timer = 0.f;
    bool isStarted = false;

    void StartMoving() { isStarted = true; }
    // The eased share of the way (0 at the start mark, 1 at the finish) after `time` seconds.
    float Progress(float time) const;

    // Moves an element so that its rectangle's centre sits at `canvasPoint` (root-canvas
    // units), whatever its anchors.
    static void MoveRectCentreTo(engine::RectTransform& rect, const glm::vec2& canvasPoint);

    void Start() override;
    void Update() override;
};
