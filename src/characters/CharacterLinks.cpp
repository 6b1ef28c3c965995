#include "characters/CharacterLinks.h"

#include "characters/BaseStackItem.h"
#include "characters/CharacterHandler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/UIEnemyWaveHandler.h"
#include "turrets/BaseTurret.h"

// The other sides of these calls are being written alongside; until a side is in, its calls
// here answer with the defaults stated in the header.

namespace links {

BaseRef MakeBaseRef(BaseController*) { return {}; }
TurretRef MakeTurretRef(BaseTurret* turret) { return TurretRef(turret); }
DroneRef MakeDroneRef(WarDrone*) { return {}; }
bool BaseAlive(const BaseRef&) { return false; }
bool TurretAlive(const TurretRef& turret) { return static_cast<bool>(turret); }
bool Same(const BaseRef&, const BaseRef&) { return false; }
BaseController* GetBase(const BaseRef&) { return nullptr; }
BaseTurret* GetTurret(const TurretRef& turret) { return turret.get(); }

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

TurretRef TurretOn(engine::Collider& other, bool searchParents) {
    engine::GameObject* go = other.gameObject();
    if (BaseTurret* t = go->GetComponent<BaseTurret>()) return TurretRef(t);
    if (engine::Rigidbody* body = other.attachedRigidbody()) {
        if (BaseTurret* t = body->gameObject()->GetComponent<BaseTurret>()) return TurretRef(t);
    }
    if (searchParents) return TurretRef(go->GetComponentInParent<BaseTurret>(true));
    return {};
}
engine::Transform* MountPoint(const TurretRef& turret) {
    return turret ? turret->CharacterMountPoint.get() : nullptr;
}
engine::Transform* DismountPoint(const TurretRef& turret) {
    return turret ? turret->CharacterDismountPoint.get() : nullptr;
}
engine::Transform* Shaft(const TurretRef& turret) {
    return turret ? turret->Shaft.get() : nullptr;
}
engine::Transform* TurretStopPoint(const TurretRef& turret) {
    return turret ? turret->CarrierAIStopPoint.get() : nullptr;
}
bool IsFull(const TurretRef& turret) { return turret && turret->IsFull(); }
glm::vec3 AmmoPos(const TurretRef& turret) {
    return turret ? turret->GetAmmoPos() : glm::vec3(0.f);
}
void GiveAmmo(const TurretRef& turret, BaseStackItem* item) {
    if (turret && item) turret->GiveAmmo(item);
}
void Dismount(const TurretRef& turret, CharacterHandler* character) {
    if (turret) turret->CharacterDismount(character);
}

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

void CloseWaveButton() {
    if (UIEnemyWaveHandler::HasInstance()) UIEnemyWaveHandler::Instance()->CloseWaveButton(true);
}

void MarkReachedAmmoFactory() {}

}  // namespace links
