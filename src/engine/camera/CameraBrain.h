// Sits on the main camera and makes it follow the live virtual camera: each frame (LateFrame
// phase) it takes the enabled virtual camera of highest priority, and when that changes it
// blends the camera's position, rotation and field of view from the previous view to the new
// one over `defaultBlendTime` seconds of game time with `defaultBlendEase`. A blend time of 0
// cuts. With no enabled virtual camera the camera stays where it is.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class CameraSystem;
class VirtualCamera;

class CameraBrain : public Component {
    LW_COMPONENT(CameraBrain)

    float defaultBlendTime = 2.f;
    Ease defaultBlendEase = Ease::InOutSine;

    // Raised when the live camera changes: (the new live camera, the previous one or null).
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    bool IsBlending() const { return blending_; }
    // Time-wise progress of the running blend, 0 to 1 (1 when not blending).
    float blendProgress() const;

    // One frame (the camera system calls it after moving the virtual cameras).
    void Tick(float deltaTime, CameraSystem& system);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pose {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        float fieldOfView = 60.f;
    };
    static Pose StateOf(const VirtualCamera& camera);
    Pose CurrentOutput() const;
    void Apply(const Pose& pose);

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> blendFrom_;  // none: blend from the frozen fromPose_
    Pose fromPose_;
    bool blending_ = false;
    bool blendJustStarted_ = false;
    float blendElapsed_ = 0.f;
    float blendDuration_ = 0.f;
    Ease blendEase_ = Ease::InOutSine;
};

}  // namespace engine
