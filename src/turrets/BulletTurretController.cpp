/*
 * Fires one pooled bullet per shot and bursts the muzzle particles, within the shot sequence that
 * FiringTurret provides.
 */
#include "turrets/BulletTurretController.h"

#include "engine/scene/Transform.h"
#include "engine/visual/ParticleSystem.h"
#include "toolkit/pool/ObjectPooler.h"
#include "turrets/projectiles/BulletController.h"

void BulletTurretController::Shoot() {
    if (BulletController* bullet = ObjectPooler::GetPooledObject<BulletController>()) {
        PlaceAtShootPoint(bullet->transform());
        bullet->Shoot(Damage(), PenetrationCount);
    }
    // Runs even when the pool gives no bullet, and before ReportShot, which reads the lowered
    // AmmoCount.
    CountShot();
    if (engine::ParticleSystem* flame = shootParticleFlame.get()) {
        flame->Emit(shootParticleFlameEmitCount);
    }
    if (engine::ParticleSystem* flash = shootParticleFlash.get()) {
        flash->Emit(shootParticleFlashEmitCount);
    }
    ReportShot();
}
