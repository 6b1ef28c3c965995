/*
 * Fires a ray once and then shows it fading. RayRoutine calls Strike, which deals the damage and
 * leaves the length to draw in drawnLength_; the line is laid out from that length, and its alpha
 * falls frame by frame until the ray deactivates itself. Since StartRay takes no values, damage
 * and penetrationCount must be set before it. The hit buffer is shared by all rays and its
 * contents matter only within one Strike.
 */
#include "turrets/projectiles/LaserRayController.h"

#include <algorithm>

#include "engine/camera/Ray.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/visual/LineRenderer.h"
#include "toolkit/math/EaseHelper.h"
#include "turrets/TurretLinks.h"
#include "turrets/projectiles/ProjectileHits.h"

void LaserRayController::Shoot(float shotDamage, int shotPenetrationCount) {
    damage = shotDamage;
    penetrationCount = shotPenetrationCount;
    StartRay();
}

void LaserRayController::StartRay() {
    // A ray fired again while fading drops the old routine first; otherwise two routines would
    // write the colour and the older one would deactivate the ray too early.
    StopCoroutine(ray_);
    ray_ = StartCoroutine(RayRoutine());
}

void LaserRayController::PlayBloodParticle(const glm::vec3& position) {
    TurretLinks::PlayBloodParticle(position, transform()->rotation());
}

void LaserRayController::CleanUp() {
    StopCoroutine(ray_);
    ray_ = {};
}

void LaserRayController::SetLineColor(const engine::Color& color) {
    if (engine::LineRenderer* line = rayLine.get()) line->color = color;
}

void LaserRayController::Strike() {
    engine::Transform* t = transform();
    const glm::vec3 origin = t->position();
    // Set before the early return and the loop, so a ray that strikes nothing is drawn at full
    // range.
    drawnLength_ = range;
    hitCount_ = 0;
    const ProjectileHits::EnemyQuery query = ProjectileHits::EnemySensorQuery();
    if (query.mask == 0) return;
    const int count =
        engine::Physics::RaycastNonAlloc(engine::Ray(origin, t->forward()), hitBuffer, range,
                                         query.mask, engine::QueryTriggerInteraction::Collide);
    std::span<engine::RaycastHit> hits = ProjectileHits::Keep(
        std::span<engine::RaycastHit>(hitBuffer.data(), static_cast<std::size_t>(count)), query);
    ProjectileHits::SortNearestFirst(hits, origin);
    for (const engine::RaycastHit& hit : hits) {
        // With hits at 3, 5 and 8 and a penetration of 2, the first two are struck and the line
        // ends at 5. This relies on the sorting above.
        if (hitCount_ >= penetrationCount) break;
        TurretLinks::HitEnemy(hit.collider(), damage);
        PlayBloodParticle(hit.point);
        drawnLength_ = hit.distance;
        ++hitCount_;
    }
}

engine::Routine LaserRayController::RayRoutine() {
    SetLineColor(rayColor);
    Strike();
    if (engine::LineRenderer* line = rayLine.get()) {
        line->useWorldSpace = false;
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(0, glm::vec3(0.f));
        line->SetPosition(1, glm::vec3(0.f, 0.f, drawnLength_));
    }
    float timer = 0.f;
    // A fadeTime of 0 skips the loop, so the division is never by zero and the ray deactivates at
    // once.
    while (timer < fadeTime) {
        timer += engine::Time::deltaTime();
        const float k = std::clamp(timer / fadeTime, 0.f, 1.f);
        engine::Color faded = rayColor;
        // InSine fades slowly at first: halfway through, with a starting alpha of 1, about 0.71 is
        // left.
        faded.a = rayColor.a + (0.f - rayColor.a) * EaseHelper::Ease(k, engine::Ease::InSine);
        SetLineColor(faded);
        co_await engine::NextFrame();
    }
    // Cleared first, so a CleanUp reached through Deactivate does not stop the routine it is
    // running in.
    ray_ = {};
    Deactivate();
}
