#include "turrets/BaseTurret.h"

#include "turrets/TurretLinks.h"

BaseTurret::BaseTurret(const BaseTurret& other) = default;

float BaseTurret::ShootInterval() const {
    if (IsAITurret) return kAIShootInterval;
    return static_cast<float>(TurretBaseShootIntervalMultiplier * TurretLinks::GunSpeedPower());
}

float BaseTurret::Damage() const {
    if (IsAITurret) return kAIDamage;
    return static_cast<float>(DamageMultiplier * TurretLinks::GunPowerPower());
}

bool BaseTurret::IsDestroyed() const { return false; }
void BaseTurret::CharacterMount(CharacterHandler*) {}
void BaseTurret::CharacterDismount(CharacterHandler*) {}
void BaseTurret::GiveAmmo(BaseStackItem*) {}
glm::vec3 BaseTurret::GetAmmoPos() { return glm::vec3(0.f); }
void BaseTurret::SetAI(CharacterHandler*) {}
bool BaseTurret::IsFull() const { return static_cast<int>(Ammos.size()) >= ammoBoxStackLimit; }
void BaseTurret::ShowInSufficientAmmoImage() {}
void BaseTurret::CloseInSufficientAmmoImage(float, bool) {}
void BaseTurret::Destroy(float) {}
void BaseTurret::Repair(float) {}
void BaseTurret::SetTrajectoryLineVisible(bool) {}
