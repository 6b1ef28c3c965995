// A view the rendering camera can take: where to stand (its own placement, or following a
// target at an offset, with damping), where to look (its own rotation, or at a target), the
// field of view, and an optional noise that shakes the view. The CameraBrain on the main
// camera makes the enabled virtual camera of highest priority the live one.
//
// Each frame in the LateFrame phase (after LateUpdate, so targets have moved) every enabled
// virtual camera moves its own transform to its follow position and turns to its look-at
// target; the noise is added to the state it hands the brain, not to its transform.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

// A deterministic shake: the same gains and frame times give the same motion. With gain 1
// the view moves up to 0.3 world units and turns up to 1.5 degrees; the frequency gain
// speeds the motion up (1 = a few wobbles a second).
struct CameraNoise {
    float amplitudeGain = 1.f;
    float frequencyGain = 1.f;
};

class VirtualCamera : public Component {
    LW_COMPONENT(VirtualCamera)

    // The enabled camera of highest priority is live; ties go to the most recently enabled.
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    // World-space offset from the follow target.
    glm::vec3 followOffset{0.f};
    // Seconds for the follow position to close about two thirds of the gap; 0 is rigid.
    float damping = 0.f;
    // Vertical, degrees.
    float fieldOfView = 60.f;
    // None: the view has no noise and does not shake.
    std::optional<CameraNoise> noise;

    // The pose and lens this view asks for in the present frame, noise included.
    const glm::vec3& statePosition() const { return statePosition_; }
    const glm::quat& stateRotation() const { return stateRotation_; }
    float stateFieldOfView() const { return fieldOfView; }
    // Larger for a more recent OnEnable (the priority tie-break).
    uint64_t enableSerial() const { return enableSerial_; }

    // Is this the live camera of a brain?
    bool isLive() const;

    // Moves the view by one frame of `deltaTime` seconds (the camera system calls it).
    void UpdateState(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 statePosition_{0.f};
    glm::quat stateRotation_{1.f, 0.f, 0.f, 0.f};
    bool hasState_ = false;
    float noisePhase_ = 0.f;
    uint64_t enableSerial_ = 0;
};

}  // namespace engine
