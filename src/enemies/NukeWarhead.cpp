/*
 * Flies the missile one step per frame, using the active flag of its visual as the only record of
 * being in flight. LaunchNuke stores the target and sets that flag, Update then runs FlightStep,
 * and EndFlight clears the flag and tells the listeners. Start clears the flag as well, so a
 * launch has to come after it.
 */
#include "enemies/NukeWarhead.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "enemies/NukeLinks.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"

void NukeWarhead::Start() {
    if (engine::GameObject* v = nukeVisual.get()) v->SetActive(false);
    NukeLinks::SetWarheadCameraTarget(warheadCamTarget.get());
}

bool NukeWarhead::IsFlying() const {
    const engine::GameObject* v = nukeVisual.get();
    return v && v->activeSelf();
}

void NukeWarhead::LaunchNuke(engine::Transform* target) {
    if (!target) {
        engine::LogError("NukeWarhead: launched without a target");
        return;
    }
    launchTarget = target;
    if (engine::GameObject* v = nukeVisual.get()) v->SetActive(true);
}

void NukeWarhead::Update() {
    if (IsFlying()) FlightStep(engine::Time::deltaTime());
}

bool NukeWarhead::FlightStep(float dt) {
    if (!IsFlying()) return false;
    engine::Transform* target = launchTarget.get();
    // The target is looked up anew each frame, as it may vanish during the flight. Listeners still
    // get OnTargetHit in that case.
    if (!target) {
        // The target went away mid-flight: end the flight here rather than fly for ever.
        engine::LogError("NukeWarhead: the target is gone; the flight ends where it is");
        EndFlight();
        return true;
    }
    engine::Transform* t = transform();

    // 1. Spin about the nose.
    if (engine::Transform* spin = rotationRootZ.get()) {
        // Multiplying on the right turns about the part's own axis. At 2 turns per second, a frame
        // of 0.05 s adds 36 degrees.
        spin->SetLocalRotation(
            spin->localRotation() *
            glm::angleAxis(glm::radians(dt * 360.f * rotateSpeed), glm::vec3(0.f, 0.f, 1.f)));
    }
    // 2. Steer towards the target.
    const glm::vec3 toTarget = target->position() - t->position();
    // A vector of almost no length cannot be normalised, so the heading is then kept.
    if (glm::dot(toTarget, toTarget) > 1e-8f) {
        const glm::quat facing = engine::LookRotation(glm::normalize(toTarget));
        // With an aimSpeed of 5, a frame of 0.02 s closes a tenth of the angle left. The clamp
        // keeps a frame longer than 0.2 s from turning past the target.
        const float k = std::clamp(dt * aimSpeed, 0.f, 1.f);
        t->SetRotation(glm::normalize(glm::slerp(t->rotation(), facing, k)));
    }
    // 3. Advance along the nose.
    t->SetPosition(t->position() + t->forward() * (dt * moveSpeed));

    // 4. Arrived, or under the ground.
    const glm::vec3 d = target->position() - t->position();
    if (glm::dot(d, d) <= kArrivalSqrDistance || t->position().y < kGroundHeight) {
        EndFlight();
        return true;
    }
    return false;
}

void NukeWarhead::EndFlight() {
    // Hidden before the event, so listeners already find IsFlying false.
    if (engine::GameObject* v = nukeVisual.get()) v->SetActive(false);
    OnTargetHit.Invoke();
    if (engine::Transform* cam = warheadCamTarget.get()) {
        // Pitch and roll are kept; only the yaw goes to 0.
        const glm::vec3 e = cam->eulerAngles();
        engine::Tween::Rotate(cam, engine::Euler(e.x, 0.f, e.z), kCamTargetTurnSeconds);
    }
}
