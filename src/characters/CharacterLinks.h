// Every call the characters make into the bases, turrets, zombies, economy, drones, HUD and
// tutorial, in one place. Each works with none for its object and does nothing (or gives the
// stated default) when the other side is missing.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/SharedTypes.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine
class BaseController;
class BaseStackItem;
class BaseTurret;
class CharacterHandler;
class WarDrone;
class WarDroneBase;

namespace links {

// The other sides' classes are only declared here; their handles pass through these calls.
using BaseRef = engine::Ref<BaseController>;
using TurretRef = engine::Ref<BaseTurret>;
using DroneRef = engine::Ref<WarDrone>;

BaseRef MakeBaseRef(BaseController* base);
TurretRef MakeTurretRef(BaseTurret* turret);
DroneRef MakeDroneRef(WarDrone* drone);
bool BaseAlive(const BaseRef& base);
bool TurretAlive(const TurretRef& turret);
bool Same(const BaseRef& a, const BaseRef& b);
BaseController* GetBase(const BaseRef& base);
BaseTurret* GetTurret(const TurretRef& turret);

// --- bases ------------------------------------------------------------------------------------
BaseRef StartBase();
BaseRef GetBase(BaseType type);
BaseRef PreviousBase(const BaseRef& base);
BaseRef BaseOf(engine::Collider& other);  // on the collider's body
bool IsDestroyed(const BaseRef& base);
bool IsLastBase(const BaseRef& base);
BaseType TypeOf(const BaseRef& base);
engine::Transform* PlayerStartPoint(const BaseRef& base);
engine::Transform* PlayerFirstRunPoint(const BaseRef& base);
engine::Transform* PlayerSecondRunPoint(const BaseRef& base);
// The base's drone park points (empty without a base).
std::vector<engine::Ref<engine::Transform>> DroneParkPoints(const BaseRef& base);
TurretRef GetTurret(const BaseRef& base);
// Both subscriptions to the base's wall; empty ones without a wall.
void SubscribeWall(const BaseRef& base, engine::Subscription& hit, engine::Subscription& destroyed,
                   std::function<void(float)> onHit, std::function<void()> onDestroyed);
float WallHealthRatio(const BaseRef& base);
float WallCurrentHealth(const BaseRef& base);
void OpenDoor(engine::Collider& other);
void CloseDoor(engine::Collider& other);

// --- HUD ----------------------------------------------------------------------------------------
void FillWallHealthBar(float ratio, BaseType type);
void ShowWallBar(bool show);
void ShowNestBar(bool show);
void CloseReloadHint();

// --- turrets ------------------------------------------------------------------------------------
TurretRef TurretOn(engine::Collider& other, bool searchParents);
engine::Transform* MountPoint(const TurretRef& turret);
engine::Transform* DismountPoint(const TurretRef& turret);
engine::Transform* Shaft(const TurretRef& turret);
engine::Transform* TurretStopPoint(const TurretRef& turret);
bool IsFull(const TurretRef& turret);
glm::vec3 AmmoPos(const TurretRef& turret);
void GiveAmmo(const TurretRef& turret, BaseStackItem* item);
void Dismount(const TurretRef& turret, CharacterHandler* character);

// --- drones -------------------------------------------------------------------------------------
glm::vec3 DroneStackPos(WarDroneBase* droneBase);
void GiveResource(WarDroneBase* droneBase, BaseStackItem* item);
void SetDroneTargets(const DroneRef& drone, engine::Transform* follow, engine::Transform* park);

// --- economy ------------------------------------------------------------------------------------
// Powers of the upgrades; without an upgrade manager: speed 1, capacity 4, income 1, wall 100.
double PlayerSpeedPower();
double PlayerCapacityPower();
double PlayerIncomePower();
double WallHealthPower();
// Clears the levels of GunSpeed, GunPower and WallHealth.
void ResetBattleUpgrades();
void CoinAddFlow(double amount, engine::Transform* sender);
// A picked-up coin: out of the registry, untargeted, back to the pool.
void CollectCoin(engine::Collider& other);

// --- zombies, wave button -----------------------------------------------------------------------
// The strike is on its way: the wave button closes for the rest of the level.
void LockWaveButton();

// --- tutorial -----------------------------------------------------------------------------------
void MarkReachedAmmoFactory();

}  // namespace links
