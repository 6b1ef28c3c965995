// The ground arrow that shows the player where to go: it hangs under this object, which
// travels with the player's character, and points from there towards the target point. It
// shrinks away when there is no target or the centre is already within hideDistance of it.
#pragma once

#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "toolkit/singleton/MonoSingleton.h"

class TutorialPointer : public MonoSingleton<TutorialPointer> {
    LW_COMPONENT(TutorialPointer)

    // --- scene settings -------------------------------------------------------------------
    engine::Ref<engine::Transform> tutorialPointer;  // the arrow, a child of this object
    float hideDistance = 2.f;                        // world units
    // The centre travels with this transform (the player's character); none: it stays put.
    engine::Ref<engine::Transform> followTarget;

    // --- run-time -------------------------------------------------------------------------
    engine::Ref<engine::Transform> targetPoint;
    bool isVisible = true;

    // How far from the centre the arrow stands, in world units.
    static constexpr float ArrowDistance = 2.f;
    static constexpr float PopTime = 0.3f;

    void SetTargetPoint(engine::Transform* target) { targetPoint = target; }
    // The arrow shrinks away on the next frame.
    void ClearTargetPoint() { targetPoint.Reset(); }
    void Show();
    void Hide();
    void DistanceCheck();
    void TutorialPointerPosition();

    void Start() override;
    // After the characters have moved: follow, then show or hide and turn the arrow.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::TweenHandle scaleTween_;
};
