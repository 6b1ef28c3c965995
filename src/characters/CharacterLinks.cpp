/*
 * Forwards calls from character code to bases, walls, doors, turrets, drones, HUD, economy and
 * tutorial, so callers need only the handles and forward-declared types of the header. Calls on a
 * base or turret handle test the handle first and answer with null, zero, false or an empty handle
 * when it is unset. Calls that start from a collider first search for the component that owns it,
 * because the collider may sit on a child object. Where a singleton is tested with HasInstance, a
 * level without it skips the call or takes a fallback. Nothing is cached here: each call looks up
 * its target afresh.
 */
#include "characters/CharacterLinks.h"

#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "bases/DoorController.h"
#include "bases/WallController.h"
#include "characters/BaseStackItem.h"
#include "characters/CharacterHandler.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "drones/WarDrone.h"
#include "drones/WarDroneBase.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundManager.h"
#include "hud/UIBaseWallHealth.h"
#include "hud/UIEnemyWaveHandler.h"
#include "hud/UIReloadText.h"
#include "hud/UIZombieNestHealtBar.h"
#include "turrets/BaseTurret.h"
#include "tutorial/TutorialManager.h"

// The other sides of these calls are being written alongside; until a side is in, its calls
// here answer with the defaults stated in the header.

namespace links {

BaseRef MakeBaseRef(BaseController* base) {
    return BaseRef(base);
}
TurretRef MakeTurretRef(BaseTurret* turret) {
    return TurretRef(turret);
}
DroneRef MakeDroneRef(WarDrone* drone) {
    return DroneRef(drone);
}
// Tests only the handle. A base that reports IsDestroyed still passes while its handle is set.
bool BaseAlive(const BaseRef& base) {
    return static_cast<bool>(base);
}
bool TurretAlive(const TurretRef& turret) {
    return static_cast<bool>(turret);
}
bool Same(const BaseRef& a, const BaseRef& b) {
    return a == b;
}
BaseController* GetBase(const BaseRef& base) {
    return base.get();
}
BaseTurret* GetTurret(const TurretRef& turret) {
    return turret.get();
}

namespace {
// Finds a T for a collider in three steps, first match wins: the collider's own object, the object
// of the rigidbody it is attached to, then the parents. The rigidbody step comes before the parent
// walk, so a T on the body's object is preferred to one on an object between the two. Null when no
// step finds one.
template <class T>
T* OnBody(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (T* t = go->GetComponent<T>()) return t;
    if (engine::Rigidbody* body = other.attachedRigidbody()) {
        if (T* t = body->gameObject()->GetComponent<T>()) return t;
    }
    return go->GetComponentInParent<T>(true);
}
// Null in two cases, no base or a base with no wall set, so the callers below need one check for
// both.
WallController* WallOf(const BaseRef& base) {
    return base ? base->wall.get() : nullptr;
}
}  // namespace

BaseRef StartBase() {
    return BaseManager::HasInstance() ? BaseRef(BaseManager::Instance()->GetStartBase())
                                      : BaseRef();
}
BaseRef GetBase(BaseType type) {
    return BaseManager::HasInstance() ? BaseRef(BaseManager::Instance()->GetBase(type)) : BaseRef();
}
// The lookup goes by the type of the given base, so an unset handle has to be turned away before
// baseType is read.
BaseRef PreviousBase(const BaseRef& base) {
    if (!base || !BaseManager::HasInstance()) return {};
    return BaseRef(BaseManager::GetPreviousBase(base->baseType));
}
BaseRef BaseOf(engine::Collider& other) {
    return BaseRef(OnBody<BaseController>(other));
}
// False for an unset handle too, so false alone does not prove that a base is there; BaseAlive
// tells the two apart.
bool IsDestroyed(const BaseRef& base) {
    return base && base->IsDestroyed();
}
bool IsLastBase(const BaseRef& base) {
    return base && base->isLastBase;
}
BaseType TypeOf(const BaseRef& base) {
    return base ? base->baseType : BaseType::None;
}
engine::Transform* PlayerStartPoint(const BaseRef& base) {
    return base ? base->playerStartPoint.get() : nullptr;
}
engine::Transform* PlayerFirstRunPoint(const BaseRef& base) {
    return base ? base->playerFirstRunPoint.get() : nullptr;
}
engine::Transform* PlayerSecondRunPoint(const BaseRef& base) {
    return base ? base->playerSecondRunPoint.get() : nullptr;
}
// Returns a copy of the list, so the caller may keep it after the base is gone; the handles in it
// still refer to the base's own points.
std::vector<engine::Ref<engine::Transform>> DroneParkPoints(const BaseRef& base) {
    return base ? base->droneParkPoints : std::vector<engine::Ref<engine::Transform>>{};
}
TurretRef GetTurret(const BaseRef& base) {
    return base ? TurretRef(base->GetTurret()) : TurretRef();
}
// Drops the old subscriptions before looking for the wall. That order makes a base without a wall,
// or an unset handle, end with both empty, so passing an unset handle serves to unsubscribe. The
// two callbacks are moved from only when a wall exists.
void SubscribeWall(const BaseRef& base, engine::Subscription& hit, engine::Subscription& destroyed,
                   std::function<void(float)> onHit, std::function<void()> onDestroyed) {
    hit.Reset();
    destroyed.Reset();
    WallController* wall = WallOf(base);
    if (!wall) return;
    hit = wall->OnWallHit.Subscribe(std::move(onHit));
    destroyed = wall->OnDestroyed.Subscribe(std::move(onDestroyed));
}
// A result of 0 also stands for no wall.
float WallHealthRatio(const BaseRef& base) {
    WallController* wall = WallOf(base);
    return wall ? wall->CalculateHealthRatio() : 0.f;
}
float WallCurrentHealth(const BaseRef& base) {
    WallController* wall = WallOf(base);
    return wall ? wall->currHealth : 0.f;
}
// The collider may belong to anything: if no door is found on it, its body or its parents, nothing
// happens.
void OpenDoor(engine::Collider& other) {
    if (DoorController* door = OnBody<DoorController>(other)) door->Open();
}
void CloseDoor(engine::Collider& other) {
    if (DoorController* door = OnBody<DoorController>(other)) door->Close();
}

void FillWallHealthBar(float ratio, BaseType type) {
    if (UIBaseWallHealth::HasInstance())
        UIBaseWallHealth::Instance()->FillWallHealthBar(ratio, type);
}
void ShowWallBar(bool show) {
    if (!UIBaseWallHealth::HasInstance()) return;
    if (show) {
        UIBaseWallHealth::Instance()->ShowBar();
    } else {
        UIBaseWallHealth::Instance()->HideBar();
    }
}
void ShowNestBar(bool show) {
    if (!UIZombieNestHealtBar::HasInstance()) return;
    if (show) {
        UIZombieNestHealtBar::Instance()->ShowBar();
    } else {
        UIZombieNestHealtBar::Instance()->HideBar();
    }
}
void CloseReloadHint() {
    if (UIReloadText::HasInstance()) UIReloadText::Instance()->Close();
}

// Searches in the same order as OnBody, but the parent walk is the caller's choice. With
// searchParents false, a collider on a child object matches only if it carries the turret itself
// or its rigidbody's object does.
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
bool IsFull(const TurretRef& turret) {
    return turret && turret->IsFull();
}
// The world origin stands for no turret, so the position alone does not show whether one was
// there.
glm::vec3 AmmoPos(const TurretRef& turret) {
    return turret ? turret->GetAmmoPos() : glm::vec3(0.f);
}
// When either side is missing the item is left untouched and stays with the caller.
void GiveAmmo(const TurretRef& turret, BaseStackItem* item) {
    if (turret && item) turret->GiveAmmo(item);
}
void Dismount(const TurretRef& turret, CharacterHandler* character) {
    if (turret) turret->CharacterDismount(character);
}

glm::vec3 DroneStackPos(WarDroneBase* droneBase) {
    return droneBase ? droneBase->GetStackPos() : glm::vec3(0.f);
}
void GiveResource(WarDroneBase* droneBase, BaseStackItem* item) {
    if (droneBase) droneBase->GiveResource(item);
}
// Null targets are handed on as they are; a null park replaces an earlier park point, which is how
// a drone learns it has none.
void SetDroneTargets(const DroneRef& drone, engine::Transform* follow, engine::Transform* park) {
    WarDrone* d = drone.get();
    if (!d) return;
    d->SetFollowTarget(follow);
    d->SetParkTarget(park);
}

namespace {
// The fallback applies only when no manager exists. With one, its answer is returned unchanged,
// whatever the value.
double Power(UpgradeType type, double fallback) {
    if (!PermaUpgradeManager::HasInstance()) return fallback;
    return PermaUpgradeManager::GetPower(type);
}
}  // namespace

double PlayerSpeedPower() {
    return Power(UpgradeType::PlayerSpeed, 1.0);
}
double PlayerCapacityPower() {
    return Power(UpgradeType::PlayerCapacity, 4.0);
}
double PlayerIncomePower() {
    return Power(UpgradeType::PlayerIncome, 1.0);
}
double WallHealthPower() {
    return Power(UpgradeType::WallHealth, 100.0);
}
void ResetBattleUpgrades() {
    if (PermaUpgradeManager::HasInstance()) PermaUpgradeManager::ClearBaseUpgradeLevels();
}
// Without a currency manager the amount is dropped, not kept for later.
void CoinAddFlow(double amount, engine::Transform* sender) {
    if (CurrencyManager::HasInstance()) {
        CurrencyManager::CurrencyAddFlow(amount, sender, CurrencyType::Coin);
    }
}
// A collider without a coin leaves early, before the sound. Deactivate comes last, after the coin
// has left the registry and lost its target mark, so it is not switched off while still listed
// there.
void CollectCoin(engine::Collider& other) {
    CoinHandler* coin = OnBody<CoinHandler>(other);
    if (!coin) return;
    SoundManager::PlaySound(Sounds::Coin);
    if (CoinManager::HasInstance()) CoinManager::Instance()->RemoveCoin(coin);
    coin->SetTarget(false);
    coin->Deactivate();
}

void LockWaveButton() {
    if (UIEnemyWaveHandler::HasInstance()) UIEnemyWaveHandler::Instance()->LockWaveButton();
}

void MarkReachedAmmoFactory() {
    TutorialManager::ReportIfAt(TutorialStates::GatherAmmo, &TutorialManager::IsReachedAmmoFactory);
}

}  // namespace links
