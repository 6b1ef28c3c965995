// The bullet turret: a barrel that fires pooled BulletControllers, with a flame and a flash
// burst at the muzzle on every shot.
#pragma once

#include "engine/scene/Object.h"
#include "turrets/FiringTurret.h"

namespace engine {
class ParticleSystem;
}

class BulletTurretController : public FiringTurret {
    LW_COMPONENT(BulletTurretController)

    engine::Ref<engine::ParticleSystem> shootParticleFlame;
    engine::Ref<engine::ParticleSystem> shootParticleFlash;
    int shootParticleFlameEmitCount = 0;
    int shootParticleFlashEmitCount = 0;

    void Shoot() override;
};
