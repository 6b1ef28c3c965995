// A pooled projectile that travels: each frame it casts a ray one step long along its forward
// direction against the zombies' "EnemySensor" layer, strikes what the ray found nearest
// first (each collider once per flight) until it has struck `penetrationCount` zombies, moves
// on by the step, and after `range` (or its last permitted strike and one more step) stops its
// trail and goes back to the pool. Bullets and arrows fly alike; each class has its own hit
// buffer of 100 hits, which one flight step reads completely before the next ray is cast.
#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class TrailRenderer;
}

class TravellingProjectile : public PoolableObject {
public:
    static constexpr int kHitBufferSize = 100;

    // Travel in world units per second, and the distance after which the shot is removed.
    float speed = 1.f;
    float range = 10.f;
    // Set by each shot.
    int penetrationCount = 1;
    engine::Ref<engine::TrailRenderer> trailRenderer;
    float damage = 0.f;
    // Colliders already struck during this flight.
    std::vector<engine::Ref<engine::Collider>> hitColliders;

    // Starts a flight from the current position along the current forward direction.
    void Shoot(float damage, int penetrationCount);
    // A pooled blood effect at the position, turned to this projectile's rotation.
    void PlayBloodParticle(const glm::vec3& position);

    // For inspection: zombies struck and distance covered in the current (or last) flight.
    int HitCount() const { return hitCount_; }
    float Displacement() const { return displacement_; }

    void CleanUp() override;

protected:
    TravellingProjectile() = default;
    TravellingProjectile(const TravellingProjectile& other);

    // The class's shared buffer of ray hits.
    virtual std::span<engine::RaycastHit> HitBuffer() = 0;

private:
    engine::Routine Flight();
    // One flight step's strikes along [position, position + forward * step].
    void StrikeAlong(float step);
    bool AlreadyHit(const engine::Collider* collider) const;

    engine::RoutineHandle flight_;
    int hitCount_ = 0;
    float displacement_ = 0.f;
};
