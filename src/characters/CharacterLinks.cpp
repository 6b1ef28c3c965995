#include "characters/CharacterLinks.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

// The other sides of these calls are being written alongside; until a side is in, its calls
// here answer with the defaults stated in the header.

namespace links {

BaseRef MakeBaseRef(BaseController*) { return {}; }
TurretRef MakeTurretRef(BaseTurret*) { return {}; }
DroneRef MakeDroneRef(WarDrone*) { return {}; }
bool BaseAlive(const BaseRef&) { return false; }
bool TurretAlive(const TurretRef&) { return false; }
bool Same(const BaseRef&, const BaseRef&) { return false; }
BaseController* GetBase(const BaseRef&) { return nullptr; }
BaseTurret* GetTurret(const TurretRef&) { return nullptr; }

BaseRef StartBase() { return {}; }
BaseRef GetBase(BaseType) { return {}; }
BaseRef PreviousBase(const BaseRef&) { return {}; }
BaseRef BaseOf(engine::Collider&) { return {}; }
bool IsDestroyed(const BaseRef&) { return false; }
bool IsLastBase(const BaseRef&) { return false; }
BaseType TypeOf(const BaseRef&) { return BaseType::None; }
engine::Transform* PlayerStartPoint(const BaseRef&) { return nullptr; }
engine::Transform* PlayerFirstRunPoint(const BaseRef&) { return nullptr; }
engine::Transform* PlayerSecondRunPoint(const BaseRef&) { return nullptr; }
std::vector<engine::Ref<engine::Transform>> DroneParkPoints(const BaseRef&) { return {}; }
TurretRef GetTurret(const BaseRef&) { return {}; }
void SubscribeWall(const BaseRef&, engine::Subscription& hit, engine::Subscription& destroyed,
                   std::function<void(float)>, std::function<void()>) {
    hit.Reset();
    destroyed.Reset();
}
float WallHealthRatio(const BaseRef&) { return 1.f; }
float WallCurrentHealth(const BaseRef&) { return 0.f; }
void OpenDoor(engine::Collider&) {}
void CloseDoor(engine::Collider&) {}

void FillWallHealthBar(float, BaseType) {}
void ShowWallBar(bool) {}
void ShowNestBar(bool) {}
void CloseReloadHint() {}

TurretRef TurretOn(engine::Collider&, bool) { return {}; }
engine::Transform* MountPoint(const TurretRef&) { return nullptr; }
engine::Transform* DismountPoint(const TurretRef&) { return nullptr; }
engine::Transform* Shaft(const TurretRef&) { return nullptr; }
engine::Transform* TurretStopPoint(const TurretRef&) { return nullptr; }
bool IsFull(const TurretRef&) { return false; }
glm::vec3 AmmoPos(const TurretRef&) { return glm::vec3(0.f); }
void GiveAmmo(const TurretRef&, BaseStackItem*) {}
void Dismount(const TurretRef&, CharacterHandler*) {}

glm::vec3 DroneStackPos(WarDroneBase*) { return glm::vec3(0.f); }
void GiveResource(WarDroneBase*, BaseStackItem*) {}
void SetDroneTargets(const DroneRef&, engine::Transform*, engine::Transform*) {}

double PlayerSpeedPower() { return 1.0; }
double PlayerCapacityPower() { return 4.0; }
double PlayerIncomePower() { return 1.0; }
double WallHealthPower() { return 100.0; }
void ResetBattleUpgrades() {}
void CoinAddFlow(double, const glm::vec3&) {}
void CollectCoin(engine::Collider&) {}

void CloseWaveButton() {}

void MarkReachedAmmoFactory() {}

}  // namespace links
