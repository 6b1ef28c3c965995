#include "turrets/LaserTurretController.h"

void LaserTurretController::Shoot() {}
void LaserTurretController::PutCharacterOnGun(CharacterHandler*) {}
bool LaserTurretController::IsAimTouching() const { return false; }
float LaserTurretController::AimDragCm() const { return 0.f; }
