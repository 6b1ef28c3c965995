/*
 * Computes the pose a virtual camera offers to the brain. UpdateState places the transform, aims
 * it, copies the result into the state fields and then shakes only that copy. Damping therefore
 * continues from the unshaken position, and noise never builds up in the transform.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Shared by all virtual cameras and raised before use, so a serial of 0 means never enabled.
uint64_t g_enableSerial = 0;

constexpr float kNoiseMeters = 0.3f;
constexpr float kNoiseDegrees = 1.5f;
constexpr float kTwoPi = 6.28318530718f;

// Two sines of unrelated frequencies, so the motion does not visibly repeat; peak |1|.
float Wobble(float phase, float f1, float f2, float offset) {
    return 0.6f * std::sin(kTwoPi * f1 * phase + offset) +
           0.4f * std::sin(kTwoPi * f2 * phase + offset * 1.7f);
}

}  // namespace

bool VirtualCamera::isLive() const {
    World* w = gameObject()->world();
    CameraSystem* system = w ? w->FindService<CameraSystem>() : nullptr;
    return system && system->IsLive(this);
}

void VirtualCamera::OnEnable() {
    enableSerial_ = ++g_enableSerial;
    hasState_ = false;  // snap to the targets on the first update, no damping from old places
    gameObject()->world()->Service<CameraSystem>().Add(this);
}

void VirtualCamera::OnDisable() {
    if (CameraSystem* system = gameObject()->world()->FindService<CameraSystem>()) {
        system->Remove(this);
    }
}

void VirtualCamera::UpdateState(float deltaTime) {
    Transform* t = transform();
    if (follow) {
        glm::vec3 desired = follow->position() + followOffset;
        if (!hasState_ || damping <= 0.f) {
            t->SetPosition(desired);
        } else {
            // The exponential makes damping independent of frame rate: a step equal to damping
            // closes about 63% of the gap, and two half steps close the same amount.
            float k = 1.f - std::exp(-deltaTime / damping);
            t->SetPosition(glm::mix(t->position(), desired, k));
        }
    }
    if (lookAt) {
        // Aiming comes after the move, so the direction starts from this frame's position.
        glm::vec3 dir = lookAt->position() - t->position();
        // A target within about 0.00001 units gives no usable direction, so the old rotation
        // stays.
        if (glm::dot(dir, dir) > 1e-10f) t->SetRotation(LookRotation(dir, kUp));
    }
    hasState_ = true;

    statePosition_ = t->position();
    stateRotation_ = t->rotation();
    if (noise && noise->amplitudeGain != 0.f) {
        noisePhase_ += deltaTime * noise->frequencyGain;
        float a = noise->amplitudeGain;
        glm::vec3 shift{Wobble(noisePhase_, 1.7f, 4.3f, 0.f), Wobble(noisePhase_, 2.3f, 3.1f, 1.3f),
                        0.f};
        // Rotating the shift into the view's axes moves it sideways and up or down, never along
        // the line of sight.
        statePosition_ += stateRotation_ * (shift * (a * kNoiseMeters));
        glm::vec3 turn{Wobble(noisePhase_, 2.9f, 5.3f, 2.1f), Wobble(noisePhase_, 1.9f, 3.7f, 0.7f),
                       0.f};
        stateRotation_ = stateRotation_ * Euler(turn * (a * kNoiseDegrees));
    }
}

}  // namespace engine
