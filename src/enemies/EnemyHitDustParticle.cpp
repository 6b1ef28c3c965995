/*
 * Moves the effect to the given position, plays it, and deactivates the object from a coroutine
 * after LifeTime seconds.
 */
#include "enemies/EnemyHitDustParticle.h"

#include "engine/visual/ParticleSystem.h"

void EnemyHitDustParticle::PlayParticle(const glm::vec3& position) {
    transform()->SetPosition(position);
    if (particle) particle->Play();
    StartCoroutine(CleanUpRoutine());
}

engine::Routine EnemyHitDustParticle::CleanUpRoutine() {
    co_await engine::WaitForSeconds(LifeTime);
    Deactivate();
}
