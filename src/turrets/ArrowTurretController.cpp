/*
 * Adds the tutorial report to the shared boarding code and fires one pooled arrow per shot.
 */
#include "turrets/ArrowTurretController.h"

#include "engine/scene/Transform.h"
#include "toolkit/pool/ObjectPooler.h"
#include "turrets/TurretLinks.h"
#include "turrets/projectiles/ArrowController.h"

void ArrowTurretController::CharacterMount(CharacterHandler* character) {
    FiringTurret::CharacterMount(character);
    TurretLinks::ReportMainTurretReached();
}

void ArrowTurretController::Shoot() {
    if (ArrowController* arrow = ObjectPooler::GetPooledObject<ArrowController>()) {
        PlaceAtShootPoint(arrow->transform());
        arrow->Shoot(Damage(), PenetrationCount);
    }
    // Runs even when the pool gave no arrow, so the shot is still counted and reported.
    CountShot();
    ReportShot();
}
