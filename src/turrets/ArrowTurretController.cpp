#include "turrets/ArrowTurretController.h"

void ArrowTurretController::CharacterMount(CharacterHandler* character) {
    FiringTurret::CharacterMount(character);
}
void ArrowTurretController::Shoot() {}
