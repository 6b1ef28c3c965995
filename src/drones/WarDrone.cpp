/*
 * Flies a drone, picks its targets and fires its guns, one step after another in Update. A park
 * target comes first: the drone flies there and settles, without sensing or shooting. Otherwise it
 * follows its slot, and during gameplay a timer runs Sense and then Shoot, which share the attack
 * target. Track moves the drone itself, while aiming turns rotationRoot and the wobble shifts
 * swarmMovementRoot. Following and parking set swarmRateTarget; SwarmStep eases swarmRate towards
 * it, and RotorStep spins the blades at the result.
 */
#include "drones/WarDrone.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/noise.hpp>
#include <span>

#include "drones/DroneBullet.h"
#include "enemies/EnemyController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundManager.h"
#include "game/session/GameManager.h"
#include "game/settings/SettingsManager.h"
#include "toolkit/pool/ObjectPooler.h"

namespace {

// Blends two rotations the short way round; t is clamped to [0, 1].
glm::quat WarDroneBlend(const glm::quat& from, glm::quat to, float t) {
    t = engine::Clamp01(t);
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would go the long way round, so one end is flipped.
    if (glm::dot(from, to) < 0.f) to = -to;
    const glm::quat q = from * (1.f - t) + to * t;
    const float len = glm::length(q);
    return len > 1e-6f ? q / len : to;
}

glm::vec2 WarDroneRandomDirection() {
    const glm::vec2 p = engine::Random::insideUnitCircle();
    const float len = glm::length(p);
    // The centre itself has no direction: any will do.
    return len > 1e-6f ? p / len : glm::vec2(1.f, 0.f);
}

// Colliders may sit on child objects, so the search starts at the rigidbody's object, or the
// collider's own without a body, and climbs the parents.
EnemyController* WarDroneEnemyOf(engine::Collider* collider) {
    if (!collider) return nullptr;
    engine::Rigidbody* body = collider->attachedRigidbody();
    engine::GameObject* owner = body ? body->gameObject() : collider->gameObject();
    return owner->GetComponentInParent<EnemyController>(true);
}

}  // namespace

float WarDrone::SwarmNoise(const glm::vec2& p) {
    // Maps noise from about [-1, 1] to [0, 1], for example -0.4 to 0.3; the clamp catches any
    // slight overshoot.
    return std::clamp(0.5f + 0.5f * glm::perlin(p), 0.f, 1.f);
}

void WarDrone::Start() {
    // Each axis walks the noise along its own random direction, so the axes, and drones side by
    // side, do not sway in step.
    swarmXDir = WarDroneRandomDirection();
    swarmYDir = WarDroneRandomDirection();
    swarmZDir = WarDroneRandomDirection();
}

void WarDrone::Update() {
    const float dt = engine::Time::deltaTime();
    if (ParkTarget()) {
        ParkStep(dt);
    } else {
        FollowStep(dt);
        if (GameManager::CurrentState() == GameStates::Gameplay) ShootingStep(dt);
    }
    SwarmStep(dt);
    RotorStep(dt);
}

glm::vec3 WarDrone::Track(const glm::vec3& target, float dt) {
    engine::Transform* t = transform();
    const glm::vec3 position = t->position();
    // The step is a share of the gap, capped by top speed. With the default settings and dt 0.02
    // the share is 0.2 and the cap 0.2 units: from 8 units away the drone moves 0.2 instead of
    // 1.6, from 0.5 units it moves 0.1, so it brakes smoothly within the last unit.
    glm::vec3 step = (target - position) * engine::Clamp01(trackSpeed * dt);
    step = engine::ClampMagnitude(step, maxTrackDisplacementPerSecond * dt);
    t->SetPosition(position + step);
    return step;
}

void WarDrone::FollowStep(float dt) {
    engine::Transform* follow = FollowTarget();
    if (!follow) return;
    const glm::vec3 step = Track(follow->position(), dt);
    swarmRateTarget = 1.f;
    engine::Transform* root = rotationRoot.get();
    if (!root) return;
    // The target from the last Sense stays set until the next one, so between shots the drone
    // keeps facing it rather than its flight direction.
    if (engine::Transform* target = AttackTarget()) {
        root->LookAt(target->position(), engine::kUp);
    } else if (glm::length(step) > 0.01f) {
        // Height is dropped so that the drone stays level while it turns; a purely vertical step
        // leaves no heading, and the rotation is kept.
        const glm::vec3 flat(step.x, 0.f, step.z);
        if (glm::length(flat) > 1e-6f) {
            const glm::quat want = engine::LookRotation(glm::normalize(flat), engine::kUp);
            root->SetRotation(WarDroneBlend(root->rotation(), want, 10.f * dt));
        }
    }
}

void WarDrone::ParkStep(float dt) {
    engine::Transform* park = ParkTarget();
    const glm::vec3 step = Track(park->position(), dt);
    engine::Transform* root = rotationRoot.get();
    if (root && glm::length(step) > 1e-6f) {
        root->SetRotation(engine::LookRotation(glm::normalize(step), engine::kUp));
    }
    const glm::vec3 gap = park->position() - transform()->position();
    // 0 at 5 units or more, 1 within 0.1, linear in the squared distance.
    const float k = engine::InverseLerp(25.f, 0.01f, glm::dot(gap, gap));
    // Passed when the squared gap falls below about 22.5, roughly 4.7 units, so wobble and rotors
    // wind down during the approach. FollowStep sets the target back to 1.
    if (k > 0.1f) swarmRateTarget = 0.f;
    // Turns from the flight direction to the park rotation as the gap closes: at 3 units k is (25
    // - 9) / 24.99, about 0.64.
    if (root) root->SetRotation(WarDroneBlend(root->rotation(), park->rotation(), k));
}

void WarDrone::ShootingStep(float dt) {
    shootTimer += dt;
    if (shootTimer < shootDelay) return;
    shootTimer = 0.f;
    // Sensing comes right before the shot, so a target that has left the radius is dropped instead
    // of fired at.
    Sense();
    if (AttackTarget()) Shoot();
}

void WarDrone::Sense() {
    const int layer = engine::LayerMask::NameToLayer("Enemy");
    if (layer < 0) {
        SetAttackTarget(nullptr);
        return;
    }
    const glm::vec3 from = transform()->position();
    const int count = engine::Physics::OverlapSphereNonAlloc(
        from, enemySensorRadius, std::span<engine::Collider*>(overlapResults), 1 << layer,
        engine::QueryTriggerInteraction::Collide);
    engine::Transform* best = nullptr;
    float bestDistance = 0.f;
    for (int i = 0; i < count; ++i) {
        EnemyController* enemy = WarDroneEnemyOf(overlapResults[static_cast<std::size_t>(i)]);
        engine::Transform* aim = enemy ? enemy->ShootTargetPoint() : nullptr;
        if (!aim) continue;
        const glm::vec3 d = aim->position() - from;
        const float distance = glm::dot(d, d);
        if (!best || distance < bestDistance) {
            best = aim;
            bestDistance = distance;
        }
    }
    // The buffer is static and shared by the drones; emptying it keeps no raw collider pointers
    // that could dangle once their objects are destroyed.
    overlapResults.fill(nullptr);
    SetAttackTarget(best);
}

void WarDrone::Shoot() {
    engine::Transform* target = AttackTarget();
    if (!target) return;
    const glm::vec3 aim = target->position();
    // Turned before the muzzle position is read, so that muzzles mounted under the root are
    // already lined up.
    if (engine::Transform* root = rotationRoot.get()) root->LookAt(aim, engine::kUp);

    engine::Transform* tip = transform();
    if (!barrelTips.empty()) {
        // Advanced before use: with two barrels and the index at 0, the shots come from barrel 1,
        // then 0, then 1. An empty slot falls back to the drone's own transform.
        shooterIndex = (shooterIndex + 1) % static_cast<int>(barrelTips.size());
        if (engine::Transform* t = barrelTips[static_cast<std::size_t>(shooterIndex)].get())
            tip = t;
    }
    if (!ObjectPooler::HasInstance()) return;
    DroneBullet* bullet = ObjectPooler::GetPooledObject<DroneBullet>();
    if (!bullet) return;
    const glm::vec3 from = tip->position();
    const glm::vec3 along = aim - from;
    // A target exactly at the muzzle gives no direction to normalize, so the muzzle's forward is
    // used.
    const glm::vec3 direction = glm::length(along) > 1e-6f ? glm::normalize(along) : tip->forward();
    bullet->transform()->SetPositionAndRotation(from, engine::LookRotation(direction, engine::kUp));
    bullet->Damage = SettingsManager::GameSettings().DroneBulletDamage;
    bullet->Speed = kBulletSpeed;
    bullet->Shoot();
    SoundManager::PlaySound(Sounds::BulletShot);  // a drone's gun sounds like a bullet turret's
}

void WarDrone::SwarmStep(float dt) {
    // At dt 0.02 a tenth of the gap closes each frame: from 1 towards 0 the rate goes 0.9, 0.81
    // and so on.
    swarmRate = engine::Lerp(swarmRate, swarmRateTarget, 5.f * dt);
    swarmXPos += swarmXDir * dt * swarmMoveSpeed;
    swarmYPos += swarmYDir * dt * swarmMoveSpeed;
    swarmZPos += swarmZDir * dt * swarmMoveSpeed;
    engine::Transform* root = swarmMovementRoot.get();
    if (!root) return;
    auto axis = [&](const glm::vec2& p) {
        // Noise 0.5 is the centre. With intensity 1, noise 0.75 gives an offset of 0.5, which
        // swarmRate then scales down to nothing when parked.
        return engine::Lerp(-swarmMoveIntensity, swarmMoveIntensity, SwarmNoise(p)) * swarmRate;
    };
    root->SetLocalPosition({axis(swarmXPos), axis(swarmYPos), axis(swarmZPos)});
}

void WarDrone::RotorStep(float dt) {
    // Ten turns a second at full rate: 72 degrees in a frame of 0.02 s.
    const float degrees = swarmRate * 10.f * 360.f * dt;
    for (const auto& blade : blades) {
        if (engine::Transform* b = blade.get()) b->Rotate({0.f, degrees, 0.f}, engine::Space::Self);
    }
}
