/*
 * Drives the rendering camera on this object from the virtual camera that wins on priority. Tick
 * asks the CameraSystem for the winner, sets up a blend or a cut when it differs from the live
 * one, then writes a single Pose to the transform and lens through Apply. A blend keeps its own
 * copy of duration and ease, so changing the defaults affects the next blend only.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

float CameraBrain::blendProgress() const {
    if (!blending_ || blendDuration_ <= 0.f) return 1.f;
    // Sixty frames of 1/60 s add up to a hair under 1 s in floats; they still end a 1 s blend.
    if (blendElapsed_ >= blendDuration_ - 1e-5f) return 1.f;
    return Clamp01(blendElapsed_ / blendDuration_);
}

void CameraBrain::OnEnable() {
    gameObject()->world()->Service<CameraSystem>().Add(this);
}

void CameraBrain::OnDisable() {
    if (CameraSystem* system = gameObject()->world()->FindService<CameraSystem>()) {
        system->Remove(this);
    }
}

CameraBrain::Pose CameraBrain::StateOf(const VirtualCamera& camera) {
    return Pose{camera.statePosition(), camera.stateRotation(), camera.stateFieldOfView()};
}

CameraBrain::Pose CameraBrain::CurrentOutput() const {
    // The 60 degrees stand only when the object has no Camera component.
    Pose p{transform()->position(), transform()->rotation(), 60.f};
    if (const Camera* cam = GetComponent<Camera>()) p.fieldOfView = cam->fieldOfView;
    return p;
}

void CameraBrain::Apply(const Pose& pose) {
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

void CameraBrain::Tick(float deltaTime, CameraSystem& system) {
    VirtualCamera* best = system.HighestPriority();
    if (best != live_.get()) {
        VirtualCamera* previous = live_.get();
        if (previous && defaultBlendTime > 0.f) {
            // Mid-blend, start from where the camera is now, not from the half-left view.
            if (blending_) {
                // Apply left the last mixed pose on the transform and lens, so reading it back
                // lets the new blend start without a jump.
                fromPose_ = CurrentOutput();
                blendFrom_.Reset();
            } else {
                fromPose_ = StateOf(*previous);
                blendFrom_ = previous;
            }
            blending_ = true;
            blendJustStarted_ = true;
            blendElapsed_ = 0.f;
            blendDuration_ = defaultBlendTime;
            blendEase_ = defaultBlendEase;
        } else {
            blending_ = false;
            blendFrom_.Reset();
        }
        live_ = best;
        // Blend fields and live_ are settled before listeners run, so a listener that queries or
        // ticks this brain sees the new state.
        cameraActivated.Invoke(best, previous);
        // A listener may have changed the cameras; the next frame picks again.
        if (live_.get() != best) return;
    }
    if (!live_) return;

    Pose to = StateOf(*live_);
    if (!blending_) {
        Apply(to);
        return;
    }
    // The first blended frame adds no time, so it is evaluated at progress 0.
    if (blendJustStarted_) {
        blendJustStarted_ = false;
    } else {
        blendElapsed_ += deltaTime;
    }
    // An old view that is still enabled keeps moving, and the blend follows it.
    Pose from = blendFrom_ && blendFrom_->isActiveAndEnabled() ? StateOf(*blendFrom_) : fromPose_;
    if (blendFrom_) fromPose_ = from;  // if the old view goes away, stay where it last was
    float t = blendProgress();
    float w = EvaluateEase(blendEase_, t);
    Apply(Pose{glm::mix(from.position, to.position, w), glm::slerp(from.rotation, to.rotation, w),
               LerpUnclamped(from.fieldOfView, to.fieldOfView, w)});
    if (t >= 1.f) {
        blending_ = false;
        blendFrom_.Reset();
    }
}

}  // namespace engine
