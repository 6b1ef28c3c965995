// The laser turret's shot: one instant ray that strikes every zombie along its line on the
// "EnemySensor" layer, nearest first, up to `penetrationCount` (a zombie with two colliders
// on that layer counts twice), all in the frame of the shot. The line is drawn in the ray
// object's own space from its origin to the last zombie struck (or the full range) and then
// fades out over `fadeTime`, after which the ray goes back to the pool.
#pragma once

#include <array>

#include "engine/core/Color.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class LineRenderer;
}

class LaserRayController : public PoolableObject {
    LW_COMPONENT(LaserRayController)

    static constexpr int kHitBufferSize = 100;

    float fadeTime = 0.5f;
    float range = 10.f;
    // Set by each shot.
    int penetrationCount = 1;
    engine::Ref<engine::LineRenderer> rayLine;
    engine::Color rayColor = engine::Color::white();
    // Set by each shot.
    float damage = 0.f;
    static inline std::array<engine::RaycastHit, kHitBufferSize> hitBuffer{};

    // Sets both values and fires.
    void Shoot(float damage, int penetrationCount);
    // Fires with the damage and penetration already set (the turret's shot does this).
    void StartRay();
    void PlayBloodParticle(const glm::vec3& position);

    // For inspection: strikes of the last ray and the length it was drawn to.
    int HitCount() const { return hitCount_; }
    float DrawnLength() const { return drawnLength_; }

    void CleanUp() override;

private:
    engine::Routine RayRoutine();
    void Strike();
    void SetLineColor(const engine::Color& color);

    engine::RoutineHandle ray_;
    int hitCount_ = 0;
    float drawnLength_ = 0.f;
};
