// A splinter burst where a zombie's blow lands on a wall; pooled, plays once and goes back to
// the pool five seconds later.
#pragma once

#include <glm/vec3.hpp>

#include "engine/routine/Routine.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class ParticleSystem;
}

class EnemyHitWallParticle : public PoolableObject {
    LW_COMPONENT(EnemyHitWallParticle)
public:
    engine::Ref<engine::ParticleSystem> particle;

    static constexpr float LifeTime = 5.f;

    void PlayParticle(const glm::vec3& position);

private:
    engine::Routine CleanUpRoutine();
};
