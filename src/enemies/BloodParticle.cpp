/*
 * Places a blood effect, plays it and starts a routine that deactivates the object after LifeTime
 * seconds; only the visual is rotated.
 */
#include "enemies/BloodParticle.h"

#include "engine/visual/ParticleSystem.h"

void BloodParticle::PlayParticle(const glm::vec3& position, const glm::quat& rotation) {
    transform()->SetPosition(position);
    if (visual) visual->SetRotation(rotation);
    if (particle) particle->Play();
    StartCoroutine(CleanUpRoutine());
}

engine::Routine BloodParticle::CleanUpRoutine() {
    co_await engine::WaitForSeconds(LifeTime);
    Deactivate();
}
