/*
 * Flies a projectile by casting a ray over the stretch it is about to cover and then moving it
 * there, frame by frame, so a fast one does not skip a zombie between two positions. Flight drives
 * the loop and StrikeAlong handles one stretch. The strike count and the list of struck colliders
 * last for the whole flight, and the flight ends on range or penetration.
 */
#include "turrets/projectiles/TravellingProjectile.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/camera/Ray.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/visual/TrailRenderer.h"
#include "turrets/TurretLinks.h"
#include "turrets/projectiles/ProjectileHits.h"

// Copies the settings only. The flight handle and the struck colliders are left out, so a copy
// starts with no flight; a new setting must be added to this list by hand.
TravellingProjectile::TravellingProjectile(const TravellingProjectile& other)
    : PoolableObject(other),
      speed(other.speed),
      range(other.range),
      penetrationCount(other.penetrationCount),
      trailRenderer(other.trailRenderer),
      damage(other.damage) {}

void TravellingProjectile::Shoot(float shotDamage, int shotPenetrationCount) {
    damage = shotDamage;
    penetrationCount = shotPenetrationCount;
    // The object is reused, and colliders left from its last flight would be passed over in this
    // one.
    hitColliders.clear();
    StopCoroutine(flight_);
    flight_ = StartCoroutine(Flight());
}

void TravellingProjectile::PlayBloodParticle(const glm::vec3& position) {
    TurretLinks::PlayBloodParticle(position, transform()->rotation());
}

void TravellingProjectile::CleanUp() {
    StopCoroutine(flight_);
    flight_ = {};
    if (engine::TrailRenderer* trail = trailRenderer.get()) trail->emitting = false;
}

bool TravellingProjectile::AlreadyHit(const engine::Collider* collider) const {
    for (const auto& c : hitColliders) {
        if (c.get() == collider) return true;
    }
    return false;
}

void TravellingProjectile::StrikeAlong(float step) {
    engine::Transform* t = transform();
    const glm::vec3 origin = t->position();
    const engine::Ray ray(origin, t->forward());
    std::span<engine::RaycastHit> buffer = HitBuffer();
    const ProjectileHits::EnemyQuery query = ProjectileHits::EnemySensorQuery();
    if (query.mask == 0) return;
    const int count = engine::Physics::RaycastNonAlloc(ray, buffer, step, query.mask,
                                                       engine::QueryTriggerInteraction::Collide);
    std::span<engine::RaycastHit> hits =
        ProjectileHits::Keep(buffer.first(static_cast<std::size_t>(count)), query);
    ProjectileHits::SortNearestFirst(hits, origin);
    for (const engine::RaycastHit& hit : hits) {
        engine::Collider* collider = hit.collider();
        // A collider can turn up in the rays of two successive frames; it takes damage and uses up
        // penetration once.
        if (!collider || AlreadyHit(collider)) continue;
        TurretLinks::HitEnemy(collider, damage);
        ++hitCount_;
        PlayBloodParticle(hit.point);
        hitColliders.emplace_back(collider);
        if (hitCount_ >= penetrationCount) break;
    }
}

engine::Routine TravellingProjectile::Flight() {
    displacement_ = 0.f;
    hitCount_ = 0;
    if (engine::TrailRenderer* trail = trailRenderer.get()) {
        // Cleared before emitting, or the trail could join the last flight's end to the new muzzle
        // position.
        trail->Clear();
        trail->emitting = true;
    }
    // Range is checked between steps, so a flight may overshoot by less than one step: with range
    // 10 and steps of 3 it ends at 12.
    while (displacement_ < range && hitCount_ < penetrationCount) {
        const float step = speed * engine::Time::deltaTime();
        // Strikes come before the move because the ray starts at the current position; moving
        // first would leave this stretch untested.
        StrikeAlong(step);
        engine::Transform* t = transform();
        t->SetPosition(t->position() + t->forward() * step);
        displacement_ += step;
        co_await engine::NextFrame();
    }
    if (engine::TrailRenderer* trail = trailRenderer.get()) trail->emitting = false;
    flight_ = {};
    Deactivate();
}
