#include "turrets/FiringTurret.h"

FiringTurret::FiringTurret(const FiringTurret& other) = default;

void FiringTurret::Start() {}
void FiringTurret::Update() {}
void FiringTurret::OnTriggerEnter(engine::Collider&) {}
void FiringTurret::OnDestroy() {}
void FiringTurret::CharacterMount(CharacterHandler*) {}
void FiringTurret::CharacterDismount(CharacterHandler*) {}
void FiringTurret::GiveAmmo(BaseStackItem*) {}
glm::vec3 FiringTurret::GetAmmoPos() { return glm::vec3(0.f); }
void FiringTurret::SetAI(CharacterHandler*) {}
void FiringTurret::ShootCheck() {}
void FiringTurret::CheckShootStartDelay() {}
void FiringTurret::RotateTurret() {}
void FiringTurret::ShootRecoil() {}
void FiringTurret::EnemyDie() {}
void FiringTurret::StepAmmoCursorBack() {}
void FiringTurret::PlaceAtShootPoint(engine::Transform*) const {}
void FiringTurret::FinishShot() {}
void FiringTurret::SpendAmmoIfDue() {}
void FiringTurret::PutCharacterOnGun(CharacterHandler*) {}
bool FiringTurret::IsAimTouching() const { return false; }
float FiringTurret::AimDragCm() const { return 0.f; }
