#include "turrets/TurretLinks.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/audio/HapticManager.h"
#include "game/session/GameManager.h"

// The subsystems below are wired here as they arrive; until then each call answers with the
// value that keeps a turret quiet.
namespace TurretLinks {

bool IsGameplay() { return GameManager::CurrentState() == GameStates::Gameplay; }
bool IsAnyWaveAlive() { return false; }

EnemyController* GetNearestEnemy(engine::Transform*) { return nullptr; }
glm::vec3 EnemyPosition(EnemyController*) { return glm::vec3(0.f); }
engine::Subscription SubscribeEnemyDie(EnemyController*, std::function<void()>) { return {}; }
bool HitEnemy(engine::Collider*, float) { return false; }
void PlayBloodParticle(const glm::vec3&, const glm::quat&) {}

double GunSpeedPower() { return 1.0; }
double GunPowerPower() { return 1.0; }

void RegisterWithBase(BaseTurret*) {}
bool IsBuildingDestroyed(BuildingStatus*) { return false; }
void DestroyBuilding(BuildingStatus*, float) {}
void RepairBuilding(BuildingStatus*, float) {}

CharacterHandler* CharacterOf(engine::Collider*) { return nullptr; }
CharacterType TypeOf(CharacterHandler*) { return CharacterType::CarrierAI; }
bool IsPlayer(CharacterHandler*) { return false; }
bool IsRunningAway(CharacterHandler*) { return false; }
int StackCount(CharacterHandler*) { return 0; }
bool IsPlayerMountAnimation() { return false; }
void PutInGunState(CharacterHandler*, BaseTurret*) {}
void BoardCharacter(CharacterHandler*, BaseTurret*) {}

void ShootBarOpen() {}
void ShootBarClose() {}
void ShootBarFill(float) {}
void BulletTextOpen() {}
void BulletTextClose() {}
void BulletTextUpdate(int) {}
void ReloadTextShow() {}
void ReloadTextClose() {}
void ShootHaptic() { HapticManager::ShootHaptic(); }

void ReportMainTurretReached() {}

}  // namespace TurretLinks
