/*
 * Flies a pooled bullet as a coroutine that moves it, looks for a hit and returns it to the pool.
 * The shooter must place and turn the bullet and set Damage and Speed before Shoot, because the
 * flight takes its direction once at the start. CleanUp ends a flight early and resets the handle
 * and the trail.
 */
#include "drones/DroneBullet.h"

#include <vector>

#include "enemies/BloodParticle.h"
#include "enemies/EnemyController.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/visual/ParticleSystem.h"
#include "toolkit/pool/ObjectPooler.h"

namespace {

void DroneBulletTrail(engine::ParticleSystem* trail, bool restart) {
    if (!trail) return;
    if (restart) {
        engine::PlayWithChildren(*trail, true);
    } else {
        engine::StopWithChildren(*trail);
    }
}

}  // namespace

// The flight handle and flags are left at their defaults, so a copy starts at rest and never holds
// a handle to the flight of its source.
DroneBullet::DroneBullet(const DroneBullet& other)
    : PoolableObject(other),
      trailParticle(other.trailParticle),
      bulletVisual(other.bulletVisual),
      Damage(other.Damage),
      Speed(other.Speed) {}

void DroneBullet::Shoot() {
    // A second shot replaces the first; two running flights would both move the bullet.
    StopCoroutine(flight_);
    flight_ = StartCoroutine(Flight());
}

void DroneBullet::CleanUp() {
    StopCoroutine(flight_);
    flight_ = {};
    flying_ = false;
    DroneBulletTrail(trailParticle.get(), false);
}

engine::Routine DroneBullet::Flight() {
    if (engine::GameObject* visual = bulletVisual.get()) visual->SetActive(true);
    DroneBulletTrail(trailParticle.get(), true);
    direction_ = transform()->forward();
    flying_ = true;
    hit_ = false;
    const int layer = engine::LayerMask::NameToLayer("Enemy");
    float timer = 0.f;
    while (timer < lifespan) {
        const float dt = engine::Time::deltaTime();
        timer += dt;
        // The ray is as long as this frame's move, so successive rays join without gaps: at speed
        // 40 and a frame of 0.02 s both are 0.8 units.
        const float length = Speed * dt;
        engine::Transform* t = transform();
        engine::RaycastHit hit;
        // A missing layer gives a negative index, which must not be used as a shift count; the
        // bullet then flies on without hitting.
        if (layer >= 0 &&
            engine::Physics::Raycast(t->position(), direction_, hit, length, 1 << layer)) {
            if (engine::Collider* collider = hit.collider()) {
                engine::Rigidbody* body = collider->attachedRigidbody();
                engine::GameObject* owner = body ? body->gameObject() : collider->gameObject();
                if (EnemyController* enemy = owner->GetComponentInParent<EnemyController>(true)) {
                    enemy->GetHit(Damage);
                }
            }
            if (ObjectPooler::HasInstance()) {
                if (BloodParticle* blood = ObjectPooler::GetPooledObject<BloodParticle>()) {
                    blood->PlayParticle(hit.point, t->rotation());
                }
            }
            hit_ = true;
            co_await engine::NextFrame();
            break;
        }
        t->SetPosition(t->position() + direction_ * length);
        co_await engine::NextFrame();
    }
    flying_ = false;
    if (engine::GameObject* visual = bulletVisual.get()) visual->SetActive(false);
    DroneBulletTrail(trailParticle.get(), false);
    co_await engine::WaitForSeconds(kTrailFadeSeconds);
    // Cleared before Deactivate, so that a CleanUp run from there finds no handle to this routine,
    // which is still executing.
    flight_ = {};
    Deactivate();
}
