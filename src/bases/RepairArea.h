// A repair area kept on each base for its look; it has no effect in play: only its fill ring
// moves when asked, and the base tells it when the base is lost.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

class BaseController;
namespace engine {
class Collider;
}

class RepairArea : public engine::Component {
    LW_COMPONENT(RepairArea)

    engine::Ref<engine::GameObject> visual;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Canvas> canvas;
    float repairSpeed = 10.f;
    engine::TweenHandle fillTween;
    engine::Ref<BaseController> baseController;
    float timer = 0.f;
    bool isTextOpen = false;

    // Advances the ring by repairSpeed x the physics step.
    void Fill();
    // Empties the ring.
    void StopFill();
    void ShowArea() {}
    void CloseAre() {}
    void CloseAreWithEase() {}
    void RepairCompleted() {}
    void BaseDestroyed() {}

    void OnTriggerEnter(engine::Collider&) override {}
    void OnTriggerStay(engine::Collider&) override {}
    void OnTriggerExit(engine::Collider&) override {}
};
