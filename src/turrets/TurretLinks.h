// Everything the turrets ask of the rest of the game, in one place: the zombie registry and
// the zombies themselves, the characters, the base and its buildings, the battle read-outs,
// the upgrades, the tutorial and the hit effects. The turret and projectile classes call only
// these functions, so wiring a turret to another subsystem is done here and nowhere else.
//
// Every function accepts none (a null pointer) and then does nothing or answers with the
// value that keeps a turret quiet.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/SharedTypes.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class BaseStackItem;
class BaseTurret;
class BuildingStatus;
class CharacterHandler;
class EnemyController;

namespace TurretLinks {

// --- handles of other subsystems' objects ---------------------------------------------------
// Reading and setting them here keeps their class definitions out of the turret code.
CharacterHandler* Get(const engine::Ref<CharacterHandler>& ref);
void Set(engine::Ref<CharacterHandler>& ref, CharacterHandler* character);
// Appends the delivered box; returns the newest box to its pool and drops it from the list.
void AppendBox(std::vector<engine::Ref<BaseStackItem>>& boxes, BaseStackItem* box);
void ReturnNewestBox(std::vector<engine::Ref<BaseStackItem>>& boxes);

// --- session and waves ---------------------------------------------------------------------
bool IsGameplay();
bool IsAnyWaveAlive();

// --- zombies ---------------------------------------------------------------------------------
EnemyController* GetNearestEnemy(engine::Transform* from);
glm::vec3 EnemyPosition(EnemyController* enemy);
// Subscribes to the zombie's OnEnemyDie; an empty subscription for none.
engine::Subscription SubscribeEnemyDie(EnemyController* enemy, std::function<void()> handler);
// GetHit(damage) on the zombie of the collider's attached body. False when there is none.
bool HitEnemy(engine::Collider* collider, float damage);
// A pooled blood effect at the hit point, turned to the projectile's rotation.
void PlayBloodParticle(const glm::vec3& position, const glm::quat& rotation);

// --- upgrades --------------------------------------------------------------------------------
double GunSpeedPower();
double GunPowerPower();

// --- base and buildings -------------------------------------------------------------------------
void RegisterWithBase(BaseTurret* turret);
bool IsBuildingDestroyed(const engine::Ref<BuildingStatus>& status);
void DestroyBuilding(const engine::Ref<BuildingStatus>& status, float delay);
void RepairBuilding(const engine::Ref<BuildingStatus>& status, float delay);

// --- characters ----------------------------------------------------------------------------------
// The character on the collider's attached body (or the collider's object).
CharacterHandler* CharacterOf(engine::Collider* collider);
CharacterType TypeOf(CharacterHandler* character);
bool IsPlayer(CharacterHandler* character);
bool IsRunningAway(CharacterHandler* character);
int StackCount(CharacterHandler* character);
// The player's mount or dismount move is under way.
bool IsPlayerMountAnimation();
// Sets the character's controlledTurret and asks for its UseGun state (the bullet and arrow
// turrets' own mounting step).
void PutInGunState(CharacterHandler* character, BaseTurret* turret);
// The character's own OnTurretBoard (the laser turret's mounting step).
void BoardCharacter(CharacterHandler* character, BaseTurret* turret);

// --- battle read-outs
// ------------------------------------------------------------------------------
void ShootBarOpen();
void ShootBarClose();
void ShootBarFill(float ratio);
void BulletTextOpen();
void BulletTextClose();
void BulletTextUpdate(int count);
void ReloadTextShow();
void ReloadTextClose();
void ShootHaptic();
// The shot's sound of that kind of turret (arrow, bullet or laser).
void ShotSound(StackType kind);

// --- tutorial ------------------------------------------------------------------------------------
// Sets IsReachedMainTurret when the tutorial is unfinished and at its GoToTurret step.
void ReportMainTurretReached();

}  // namespace TurretLinks
