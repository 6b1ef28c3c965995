/*
 * Moves the burst to the struck spot and plays it, while a coroutine waits out LifeTime before
 * deactivating the object.
 */
#include "enemies/EnemyHitWallParticle.h"

#include "engine/visual/ParticleSystem.h"

void EnemyHitWallParticle::PlayParticle(const glm::vec3& position) {
    transform()->SetPosition(position);
    if (particle) particle->Play();
    StartCoroutine(CleanUpRoutine());
}

engine::Routine EnemyHitWallParticle::CleanUpRoutine() {
    co_await engine::WaitForSeconds(LifeTime);
    Deactivate();
}
