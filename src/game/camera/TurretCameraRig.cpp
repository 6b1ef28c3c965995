/*
 * Turns the turret view after the heading of its follow target. LateUpdate works out a target yaw
 * held within yawLimit of the rest heading, and Apply eases yaw_ toward it, then derives the
 * follow offset and rotation. The first update after enabling jumps straight to the target.
 */
#include "game/camera/TurretCameraRig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// The heading of a transform's forward on the ground, degrees about +y (0 along +z).
float HeadingOf(const engine::Transform& t) {
    const glm::vec3 f = t.rotation() * glm::vec3(0.f, 0.f, 1.f);
    // A forward that points almost straight up or down has no usable heading.
    if (f.x * f.x + f.z * f.z < 1e-8f) return 0.f;
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

void TurretCameraRig::OnEnable() {
    snap_ = true;
}

void TurretCameraRig::LateUpdate() {
    engine::VirtualCamera* view = GetComponent<engine::VirtualCamera>();
    if (!view || !view->enabled()) return;
    float target = 0.f;
    if (engine::Transform* gun = view->follow.get()) {
        // The gun's aim relative to its rest heading (its parent's, the turret's), so a turret
        // built facing any way reads 0 at rest.
        const float rest = gun->parent() ? HeadingOf(*gun->parent()) : 0.f;
        // Wrapped before the clamp: a gun at 170 with rest at -170 gives 340, which becomes -20.
        // Unwrapped, it would clamp to the wrong side.
        float aim = HeadingOf(*gun) - rest;
        while (aim > 180.f) aim -= 360.f;
        while (aim < -180.f) aim += 360.f;
        target = rest + std::clamp(aim, -yawLimit, yawLimit);
    }
    Apply(target, engine::Time::deltaTime(), snap_);
    snap_ = false;
}

void TurretCameraRig::Apply(float targetYaw, float deltaTime, bool snap) {
    float gap = targetYaw - yaw_;
    while (gap > 180.f) gap -= 360.f;
    while (gap < -180.f) gap += 360.f;
    if (snap || yawDamping <= 0.f) {
        yaw_ += gap;
    } else {
        // The exponential makes the easing independent of frame rate: one step of 0.12 s or two of
        // 0.06 s both close about 63% of the gap at the default damping.
        yaw_ += gap * (1.f - std::exp(-std::max(deltaTime, 0.f) / yawDamping));
    }
    engine::VirtualCamera* view = GetComponent<engine::VirtualCamera>();
    if (!view) return;
    const glm::quat heading = glm::angleAxis(glm::radians(yaw_), glm::vec3(0.f, 1.f, 0.f));
    view->followOffset = heading * glm::vec3(0.f, height, -back);
    const glm::quat pitch = glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.f, 0.f, 0.f));
    // Pitch applies first, about the view's own x axis; the other order would roll the picture at
    // any heading off the z axis.
    transform()->SetRotation(heading * pitch);
}
