/*
 * Fires a pooled ray per shot and replaces three FiringTurret steps: seating the character,
 * detecting the touch and measuring the drag.
 */
#include "turrets/LaserTurretController.h"

#include "characters/input/InputManager.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "toolkit/pool/ObjectPooler.h"
#include "turrets/TurretLinks.h"
#include "turrets/projectiles/LaserRayController.h"

void LaserTurretController::Shoot() {
    if (LaserRayController* ray = ObjectPooler::GetPooledObject<LaserRayController>()) {
        PlaceAtShootPoint(ray->transform());
        // Damage and penetration are set before StartRay, so the ray starts with this shot's
        // values.
        ray->damage = Damage();
        ray->penetrationCount = PenetrationCount;
        ray->StartRay();
    }
    CountShot();
    ReportShot();
}

void LaserTurretController::PutCharacterOnGun(CharacterHandler* character) {
    TurretLinks::BoardCharacter(character, this);
}

bool LaserTurretController::IsAimTouching() const {
    return InputManager::LeftSideTouchingRegardless() ||
           InputManager::RightSideTouchingRegardless();
}

float LaserTurretController::AimDragCm() const {
    const float dpi = engine::Screen::dpi();
    if (dpi <= 0.f) return 0.f;
    // Pixels to centimetres: 127 pixels at 254 dpi are 1.27 cm. A dpi of zero or less gives no
    // turn.
    return InputManager::DragDelta().x * 2.54f / dpi;
}
