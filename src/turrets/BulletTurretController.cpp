#include "turrets/BulletTurretController.h"

void BulletTurretController::Shoot() {}
