// A war drone's bullet, from the object pool. Shoot() sends it along its forward direction:
// each frame it casts a ray one step long against the zombies ("Enemy"); the first zombie the
// ray meets takes the damage and bleeds, and the bullet stops there. A bullet that meets
// nothing in `lifespan` seconds ends too. Either way its visual goes, the trail is given two
// seconds to fade, and the bullet goes back to the pool.
#pragma once

#include <glm/vec3.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class ParticleSystem;
}

class DroneBullet : public PoolableObject {
    LW_COMPONENT(DroneBullet)

    engine::Ref<engine::ParticleSystem> trailParticle;
    engine::Ref<engine::GameObject> bulletVisual;
    // Set by each shot.
    float Damage = 0.f;
    float Speed = 40.f;

    static constexpr float lifespan = 3.f;
    static constexpr float kTrailFadeSeconds = 2.f;

    DroneBullet() = default;
    DroneBullet(const DroneBullet& other);

    // Starts the flight from the current position along the current forward direction.
    void Shoot();
    // For inspection: whether the current (or last) flight is still moving, and whether it
    // struck a zombie.
    bool IsFlying() const { return flying_; }
    bool HasHit() const { return hit_; }

    void CleanUp() override;

private:
    engine::Routine Flight();
    engine::RoutineHandle flight_;
    glm::vec3 direction_{0.f, 0.f, 1.f};
    bool flying_ = false;
    bool hit_ = false;
};
