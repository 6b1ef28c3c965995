// Blood where a shot strikes a zombie, turned to the shot's direction; pooled, plays once
// and goes back to the pool five seconds later.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/routine/Routine.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class ParticleSystem;
}

class BloodParticle : public PoolableObject {
    LW_COMPONENT(BloodParticle)
public:
    engine::Ref<engine::Transform> visual;
    engine::Ref<engine::ParticleSystem> particle;

    static constexpr float LifeTime = 5.f;

    void PlayParticle(const glm::vec3& position, const glm::quat& rotation);

private:
    engine::Routine CleanUpRoutine();
};
