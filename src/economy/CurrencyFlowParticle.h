// A credit shown as a burst of particles that, after a short delay, are drawn to the point
// under the counter; each particle that arrives books one unit, so the counter counts up while
// they land. Pooled.
//
// The engine's particle system does not let a component move its live particles, so the burst
// is simulated here, on the emitter's settings (`particle`: lifetime, speed, size, gravity).
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "economy/CurrencyTypes.h"
#include "engine/visual/ParticleSystem.h"
#include "toolkit/pool/PoolableObject.h"

class CurrencyFlowParticle : public PoolableObject {
    LW_COMPONENT(CurrencyFlowParticle)

    // --- settings ---------------------------------------------------------------------------
    CurrencyType currencyType = CurrencyType::Coin;
    engine::Ref<engine::ParticleSystem> particle;  // the emitter's settings
    float delay = 0.3f;                            // seconds before the particles start to fly
    float speed = 20.f;                            // top speed of the particles
    float speedModifySpeed = 20.f;                 // acceleration towards `speed`, per second

    // --- run time ----------------------------------------------------------------------------
    glm::vec3 attractorPosition{0.f};
    std::vector<engine::Particle> particles;
    float perParticleAmount = 1.f;
    float currentCollectedAmount = 0.f;
    bool canMove = false;
    float gravityModifier = 0.f;
    float gravityModifierMultiplier = 1.f;
    float currentSpeed = 0.f;

    // Emits `amount` particles here at once and lets them fly to targetPos after `delay`.
    // particleCount does not change the burst: each particle carries one unit.
    void Collect(const glm::vec3& targetPos, int amount, int particleCount = 0);

    bool isPlaying() const { return playing_; }
    int liveCount() const { return static_cast<int>(particles.size()); }

    void LateUpdate() override;
    void CleanUp() override;

private:
    void Simulate(float dt);

    bool playing_ = false;
    float delayLeft_ = 0.f;
    float activeGravity_ = 0.f;  // multiples of g while the particles fall
};
